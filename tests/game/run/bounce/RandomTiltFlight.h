#pragma once
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>

#include "engine/platform/Accelerometer.h"
#include "engine/platform/DesktopTilt.h"
#include "support/GameHarness.h"

// The careless player of the flight tests: a new random tilt every half second, and taps on the
// relive and play-again buttons twice a second, from a seed. It plays what this script generator
// writes for the driver, draw for draw (Python's random.seed(seed), random.uniform(-1, 1)):
//
//   random.seed(seed); K, A = 50 / 1.5, 0.7
//   def reading(tilt):
//       v = -tilt * K; off = abs(v) / A
//       return -(180 - off) if v >= 0 else 180 - off
//   t = 0.3: every 0.5 s "t tilt 1 0 0 reading(uniform(-1, 1))" (as "%.4f")
//   t = 0.4: every 0.5 s "t tap 375 667" and "t+0.25 tap 375 470" (times as "%.2f")
//
// so a flight found on the driver is flown here as it was there.
class RandomTiltFlight {
 public:
  // Plays into the harness's frames from now on, in their input phase, as the driver does.
  RandomTiltFlight(GameHarness& harness, std::uint32_t seed) : harness_(harness) {
    seedLikePython(seed);
    harness_.director().setInputHook([this] { input(); });
  }
  ~RandomTiltFlight() { harness_.director().setInputHook(nullptr); }
  RandomTiltFlight(const RandomTiltFlight&) = delete;
  RandomTiltFlight& operator=(const RandomTiltFlight&) = delete;

 private:
  // What is due by now, in the script's order.
  void input() {
    const double now = harness_.director().getTotalTime();
    // Until the first scripted reading the desktop's own level readings reach the run.
    desktop_.update(now - lastInput_);
    lastInput_ = now;
    for (;;) {
      const double tilt = written(tiltAt_), relive = written(reliveAt_), again = written(againAt_ + kSecondTap);
      const double next = std::min({tilt, relive, again});
      if (next > now + 1e-6) break;
      if (next == tilt) {
        desktop_.yieldToOtherReadings();
        engine::Accelerometer::push(1, 0, 0, written(reading(uniform(-1, 1)), "%.4f"));
        tiltAt_ += kEvery;
      } else if (next == relive) {
        harness_.tap(375, 667);
        reliveAt_ += kEvery;
      } else {
        harness_.tap(375, 470);
        againAt_ += kEvery;
      }
    }
  }

  static constexpr double kEvery = 0.5, kSecondTap = 0.25;
  static constexpr double kFullTurnReading = 50 / 1.5, kAngleFactor = 0.7;

  static double written(double value, const char* format = "%.2f") {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return std::strtod(text, nullptr);
  }
  static double reading(double tilt) {
    const double v = -tilt * kFullTurnReading, off = std::abs(v) / kAngleFactor;
    return v >= 0 ? -(180 - off) : 180 - off;
  }

  // CPython's init_by_array for a seed that fits one key word.
  void seedLikePython(std::uint32_t seed) {
    std::uint32_t mt[624];
    mt[0] = 19650218u;
    for (std::uint32_t i = 1; i < 624; ++i) mt[i] = 1812433253u * (mt[i - 1] ^ (mt[i - 1] >> 30)) + i;
    std::uint32_t i = 1;
    for (int k = 624; k; --k) {
      mt[i] = (mt[i] ^ ((mt[i - 1] ^ (mt[i - 1] >> 30)) * 1664525u)) + seed;
      if (++i >= 624) mt[0] = mt[623], i = 1;
    }
    for (int k = 623; k; --k) {
      mt[i] = (mt[i] ^ ((mt[i - 1] ^ (mt[i - 1] >> 30)) * 1566083941u)) - i;
      if (++i >= 624) mt[0] = mt[623], i = 1;
    }
    mt[0] = 0x80000000u;
    std::stringstream state;
    for (auto word : mt) state << word << ' ';
    state >> gen_;
  }
  // random.uniform: a + (b - a) * random(), random() from 53 bits of two draws.
  double uniform(double a, double b) {
    const double hi = gen_() >> 5, lo = gen_() >> 6;
    return a + (b - a) * ((hi * 67108864.0 + lo) / 9007199254740992.0);
  }

  GameHarness& harness_;
  std::mt19937 gen_;
  engine::DesktopTilt desktop_;
  double lastInput_ = 0;
  // The script's clocks: each line's time is written as t is after so many additions of 0.5.
  double tiltAt_ = 0.3, reliveAt_ = 0.4, againAt_ = 0.4;
};
