/*
 * Computes the run's time from its seed and the director's world steps. The two file-level
 * variables make it one clock for the whole process, so begin() must be called for each run before
 * its time is read.
 */
#include "app/core/RunClock.h"

#include "engine/app/Director.h"

namespace {
std::uint64_t seedSeconds = 0;
unsigned long long startStep = 0;

unsigned long long worldSteps() {
  auto* director = engine::Director::get();
  return director ? director->getWorldSteps() : 0;
}
}  // namespace

void RunClock::begin(std::uint64_t seedSeconds_) {
  seedSeconds = seedSeconds_;
  startStep = worldSteps();
}

std::uint32_t RunClock::ticks() { return static_cast<std::uint32_t>(worldSteps() - startStep); }

double RunClock::now() { return static_cast<double>(seedSeconds) + static_cast<double>(ticks()) / kStepsPerSecond; }

std::uint64_t RunClock::wholeSeconds() { return seedSeconds + ticks() / kStepsPerSecond; }

std::uint64_t RunClock::seed() { return seedSeconds; }
