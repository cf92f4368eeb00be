// Careless flights of many seeds, relives and new runs included: after every tick the plane
// must be inside the channel (between its walls' middle lines where it flies). Seed 4 flown to
// 820 s is the flight that once left the channel at 727 s and flew on outside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "GameSettings.h"
#include "RandomTiltFlight.h"
#include "app/mediator/GameMediator.h"
#include "app/views/AppView.h"
#include "app/views/game/GameAirPlane.h"
#include "app/views/game/GameCourse.h"
#include "app/views/game/GameDeath.h"
#include "app/views/game/GameLayer.h"

namespace {

struct Flight {
  unsigned seed;
  double seconds;
};

class ChannelHoldTest : public ::testing::TestWithParam<Flight> {
 protected:
  void SetUp() override {
    gameSettings().server = "none";
    harness.start({"kSceneGame"});
  }
  void TearDown() override { gameSettings() = GameSettings{}; }

  std::shared_ptr<GameLayer> layer() const {
    auto mediator = std::dynamic_pointer_cast<GameMediator>(appView->getMediator("GameMediator"));
    return mediator ? mediator->getGameLayer() : nullptr;
  }

  GameHarness harness{"channel", false};
};

TEST_P(ChannelHoldTest, ThePlaneStaysInsideTheChannelAtEveryTick) {
  const Flight flight = GetParam();
  RandomTiltFlight pilot(harness, flight.seed);
  int bounces = 0, runs = 0, outside = 0;
  float closest = 1e9f;  // the nearest the plane came to a wall's middle line
  std::shared_ptr<GameLayer> seen;
  bool wasBouncing = false;
  while (harness.director().getTotalTime() < flight.seconds) {
    auto before = layer();
    const bool flying = before && before->state().plane.lock() && !before->state().planeDestroyed;
    harness.step();
    auto l = layer();
    if (l != seen) seen = l, ++runs;
    // Checked on the tick a plane is destroyed, too: the wreck stays where the tick left it.
    if (!flying || l != before) continue;
    if (l->state().bouncing && !wasBouncing) ++bounces;
    wasBouncing = l->state().bouncing;
    const engine::Vec2 at = l->state().plane.lock()->getPosition();
    const auto channel = GameCourse::channelAt(l->world(), l->state(), at.y);
    ASSERT_TRUE(channel) << "no channel at the plane's height at " << harness.director().getTotalTime() << " s";
    closest = std::min({closest, at.x - channel->left, channel->right - at.x});
    if (!channel->holds(at.x) && outside++ < 5)
      ADD_FAILURE() << "outside the channel of segment " << channel->segment << " at "
                    << harness.director().getTotalTime() << " s: plane at " << at.x << ", walls at " << channel->left
                    << " and " << channel->right;
  }
  EXPECT_EQ(outside, 0) << "ticks outside the channel";
  EXPECT_GT(bounces, 0) << "the flight met the walls";
  std::printf("seed %u, %.0f s: %d runs, %d bounces, nearest to a wall's middle line %.0f units\n", flight.seed,
              flight.seconds, runs, bounces, closest);
}

// The reproduction, then other seeds for as long again and more.
INSTANTIATE_TEST_SUITE_P(Seeds, ChannelHoldTest,
                         ::testing::Values(Flight{4, 820}, Flight{1, 600}, Flight{2, 600}, Flight{3, 600},
                                           Flight{5, 600}, Flight{6, 600}, Flight{7, 600}, Flight{8, 600}),
                         [](const auto& test) {
                           return "seed" + std::to_string(test.param.seed) + "_" +
                                  std::to_string(static_cast<int>(test.param.seconds)) + "s";
                         });

}  // namespace
