/*
 * Picks a base folder and only composes a path under it, creating nothing: "replay" in process
 * 4242 gives a folder named updraft-replay-4242.
 */
#include "boot/ThrowawayFolder.h"

#include <unistd.h>

std::filesystem::path throwawayDataFolder(const std::string& what) {
  std::error_code ec;
  const std::filesystem::path memory = "/dev/shm";
  const bool inMemory = std::filesystem::is_directory(memory, ec) && ::access(memory.c_str(), W_OK) == 0;
  const auto base = inMemory ? memory : std::filesystem::temp_directory_path(ec);
  return base / ("updraft-" + what + "-" + std::to_string(::getpid()));
}
