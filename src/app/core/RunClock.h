#pragma once
#include <cstdint>

// The run's own clock. A run must fly the same wherever and whenever it is flown again, so what
// the run reads as time is its seed (a second of this clock) plus the world steps since it began,
// never the wall clock: the course's random draws are seeded from it and boosts end by it.
class RunClock {
 public:
  static constexpr int kStepsPerSecond = 60;

  static void begin(std::uint64_t seedSeconds);
  // World steps flown since the run began (paused frames do not count).
  static std::uint32_t ticks();
  static double now();
  static std::uint64_t wholeSeconds();
  static std::uint64_t seed();
};
