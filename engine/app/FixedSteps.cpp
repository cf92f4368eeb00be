/*
 * Counts the fixed steps owed for elapsed wall time and carries what is left to the next call.
 */
#include "engine/app/FixedSteps.h"

#include "engine/app/Director.h"

namespace engine {

int FixedSteps::due(double elapsed) {
  owed_ += elapsed > 0 ? elapsed : 0;
  if (owed_ > Director::kStallSeconds) owed_ = kStep;
  int steps = 0;
  for (; steps < kMostPerFrame && owed_ >= kStep; ++steps) owed_ -= kStep;
  return steps;
}

}  // namespace engine
