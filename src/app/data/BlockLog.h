#pragma once

// Logs a data block that its handler cannot read; the handler then leaves its model as it was
// and dispatches nothing. Returns `readable`.
bool acceptBlock(bool readable, const char* key);
