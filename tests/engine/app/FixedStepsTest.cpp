#include <gtest/gtest.h>

#include <vector>

#include "engine/app/FixedSteps.h"

using engine::FixedSteps;

// Whatever rate the display calls at, the world takes one 1/60 s step per 1/60 s of wall time:
// the same number of steps, each of the same length, as a replay flies.
TEST(FixedSteps, TheWallClockOwesTheSameStepsAtAnyDisplayRate) {
  struct Case {
    const char* display;
    double frame;  // seconds between the shell's calls
    int calls;
  };
  const Case cases[] = {
      {"60 Hz", 1.0 / 60, 600}, {"120 Hz", 1.0 / 120, 1200},     {"90 Hz", 1.0 / 90, 900},
      {"30 Hz", 1.0 / 30, 300}, {"a busy 47 Hz", 1.0 / 47, 470},
  };
  for (const auto& c : cases) {
    FixedSteps steps;
    int taken = 0;
    for (int i = 0; i < c.calls; ++i) taken += steps.due(c.frame);
    EXPECT_NEAR(taken, 600, 1) << c.display << ": ten seconds are 600 steps";
  }
}

TEST(FixedSteps, AStallCostsOneStepAndABurstIsCappedPerFrame) {
  FixedSteps steps;
  EXPECT_EQ(steps.due(0.004), 0);
  EXPECT_NEAR(steps.untilNext(), FixedSteps::kStep - 0.004, 1e-9);
  EXPECT_EQ(steps.due(5.0), 1) << "a tab back from the background";
  EXPECT_EQ(steps.due(0.2), FixedSteps::kMostPerFrame) << "a long frame, under a stall";
  int later = 0;
  for (int frame = 0; frame < 4; ++frame) later += steps.due(0);
  EXPECT_EQ(FixedSteps::kMostPerFrame + later, 11) << "what it still owes comes in the next frames (0.2 s: 11 steps)";
  EXPECT_EQ(steps.due(-1.0), 0) << "a clock that steps back owes nothing";
}
