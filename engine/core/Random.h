#pragma once
#include <cstdint>

namespace engine {

// The game's one random generator (xoshiro256**, seeded through splitmix64). The algorithm and
// the range mapping are fixed here rather than taken from the standard library, so a seed gives
// the same draws on every platform and every build.
class Random {
 public:
  explicit Random(std::uint64_t seed = 0);

  // The generator the whole game shares.
  static Random& shared();

  void seed(std::uint64_t n);
  // A uniform integer in [a, b], both ends included (the ends may come in either order).
  int integer(int a, int b);
  // A uniform real in [0, 1).
  double real();
  // The next raw 64-bit output.
  std::uint64_t next();

 private:
  std::uint64_t state_[4];
};

}  // namespace engine
