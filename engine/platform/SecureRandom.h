#pragma once
#include <cstdint>

namespace engine {

// Random numbers from the operating system's secure source, for what must not be guessed or
// repeat across installs (unlike engine::Random, which replays from the clock).
class SecureRandom {
 public:
  // 64 random bits; throws std::runtime_error when the system has none to give.
  static std::uint64_t bits64();
};

}  // namespace engine
