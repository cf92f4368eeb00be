#pragma once
#include <filesystem>
#include <string>

// Where a replay or a verifier worker keeps its store: records nobody keeps, written at every
// crash of the run. In memory (/dev/shm) where the machine has it, so a busy disk never holds a
// flight up; the temporary folder otherwise. Named after `what` and this process.
std::filesystem::path throwawayDataFolder(const std::string& what);
