// A careful pilot that sees only what a player sees flies several courses: none may kill it
// inside a gift dash, nor within half a second of a bounce handing the controls back. The
// heavier figure over twenty courses to 900 s is bench/FairFlightBench.cpp.
#include <gtest/gtest.h>

#include <cstdio>

#include "GameSettings.h"
#include "app/mediator/GameMediator.h"
#include "app/views/AppView.h"
#include "engine/core/Clock.h"
#include "engine/core/Trace.h"
#include "support/CarefulPilot.h"
#include "support/GameHarness.h"

namespace {

constexpr double kSeconds = 300;
constexpr double kReactSeconds = 0.5;

class FairFlightTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    gameSettings().server = "none";
    // Each epoch seeds a course of its own.
    const double epoch = GameHarness::kEpoch + GetParam() * 1000.0;
    engine::Clock::useVirtual(epoch);
    engine::Trace::setEpoch(epoch);
    harness.start({"kSceneGame"});
  }
  void TearDown() override {
    engine::Accelerometer::reset();
    gameSettings() = GameSettings{};
  }
  GameHarness harness{"fair", false};
};

TEST_P(FairFlightTest, NoDeathInsideADashNorRightAfterABounce) {
  const auto flight = CarefulFlight::fly(
      [this] { harness.step(); },
      [] {
        auto mediator = std::dynamic_pointer_cast<GameMediator>(appView->getMediator("GameMediator"));
        return mediator ? mediator->getGameLayer() : nullptr;
      },
      kSeconds);
  std::printf("course +%d: %s at %.1f s, %d bounces, %.2f s after the last bounce\n", GetParam() * 1000,
              flight.destroyed ? "destroyed" : "flying", flight.seconds, flight.bounces, flight.sinceBounce);
  EXPECT_FALSE(flight.inDash) << "destroyed inside a gift dash at " << flight.seconds << " s";
  if (flight.destroyed && flight.sinceBounce >= 0) {
    EXPECT_GE(flight.sinceBounce, kReactSeconds) << "destroyed right after a bounce at " << flight.seconds << " s";
  }
}

INSTANTIATE_TEST_SUITE_P(Courses, FairFlightTest, ::testing::Values(0, 1, 2, 3, 4, 5));

}  // namespace
