#include "engine/core/Random.h"

#include <utility>

namespace engine {
namespace {

std::uint64_t splitmix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

Random::Random(std::uint64_t seed) { this->seed(seed); }

Random& Random::shared() {
  static Random generator;
  return generator;
}

void Random::seed(std::uint64_t n) {
  // splitmix64 never yields four zero words, the one state xoshiro cannot leave.
  for (auto& word : state_) word = splitmix64(n);
}

std::uint64_t Random::next() {
  const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
  const std::uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = rotl(state_[3], 45);
  return result;
}

int Random::integer(int a, int b) {
  if (a > b) std::swap(a, b);
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a) + 1;
  // Reject the short top end of the 64-bit range so that every value is equally likely.
  const std::uint64_t threshold = (0 - span) % span;
  std::uint64_t x;
  do {
    x = next();
  } while (x < threshold);
  return static_cast<int>(a + static_cast<std::int64_t>(x % span));
}

double Random::real() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

}  // namespace engine
