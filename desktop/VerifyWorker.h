#pragma once
#include "DriverOptions.h"

// The server's verifier runs this program as its workers: each boots the game once, headless,
// without sound or server, and flies one run log after another as they arrive.
//
// On standard input: a 4-byte little-endian length, then a run log. On standard output, per
// log: a status byte (0 flown, 1 not flyable), a 4-byte length, then the log the replay wrote
// (status 0) or the reason (status 1). Everything else the game prints goes to standard error.
int runVerifyWorker(const DriverOptions& options);
