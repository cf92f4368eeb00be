#include "engine/core/Clock.h"

#include <atomic>
#include <chrono>
#include <cmath>

namespace engine {
namespace {
// Atomic: an in-process server reads the clock from its own threads.
std::atomic<bool> virtualMode = false;
std::atomic<double> virtualNow = 0.0;
std::atomic<double> forgotten = 0.0;  // only the main thread forgets
}  // namespace

double Clock::now() {
  if (virtualMode) return virtualNow - forgotten;
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count() - forgotten;
}

long long Clock::nowWholeSeconds() { return static_cast<long long>(std::floor(now())); }

void Clock::useVirtual(double epochSeconds) {
  virtualMode = true;
  virtualNow = epochSeconds;
  forgotten = 0;
}

void Clock::advance(double seconds) {
  if (virtualMode) virtualNow = virtualNow + seconds;  // only the main thread advances it
}

void Clock::forget(double seconds) {
  if (seconds > 0) forgotten = forgotten + seconds;
}

void Clock::useWall() {
  virtualMode = false;
  forgotten = 0;
}

bool Clock::isVirtual() { return virtualMode; }

}  // namespace engine
