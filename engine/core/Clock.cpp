#include "engine/core/Clock.h"

#include <atomic>
#include <chrono>
#include <cmath>

namespace engine {
namespace {
// Atomic: an in-process server reads the clock from its own threads.
std::atomic<bool> virtualMode = false;
std::atomic<double> virtualNow = 0.0;
}  // namespace

double Clock::now() {
  if (virtualMode) return virtualNow;
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

long long Clock::nowWholeSeconds() { return static_cast<long long>(std::floor(now())); }

void Clock::useVirtual(double epochSeconds) {
  virtualMode = true;
  virtualNow = epochSeconds;
}

void Clock::advance(double seconds) {
  if (virtualMode) virtualNow = virtualNow + seconds;  // only the main thread advances it
}

void Clock::useWall() { virtualMode = false; }

bool Clock::isVirtual() { return virtualMode; }

}  // namespace engine
