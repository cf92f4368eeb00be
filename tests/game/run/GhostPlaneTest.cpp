/*
 * Checks the small planes that drift past behind a run. A draw n, the segment's angle and the
 * plane's speed go into the pure function plan, whose result says where a ghost starts, how far it
 * travels and for how long. Only the last test builds a node from such a plan and lets a scene fly
 * it to its end.
 */
#include "app/views/game/GameGhostPlane.h"

#include <gtest/gtest.h>

#include "app/views/game/GameFlame.h"
#include "engine/app/Scene.h"
#include "engine/ui/Sprite.h"
#include "support/GameHarness.h"

namespace {
constexpr engine::Size kScreen{750, 1334};
constexpr float kTick = 1.0f / 60;
// Units per 60 Hz tick, not per second, hence the factor 60 where a duration is worked out.
constexpr float kPlaneOneSpeed = 14.4f;

// The rows fit type = n % 9 + 1. Draws up to 50 sink with share 0.3 + 0.00625 n, so 50 gives
// 0.6125; later ones rise with 0.1 + 0.01 (n - 50), so 51 gives 0.11 and takes 2001 / 95.04, about
// 21 s.
TEST(GhostPlanePlan, DrawDecidesTypeSideAndSpeedShare) {
  struct Case {
    int n, type, side;
    float share;
  } cases[] = {
      {50, 6, -1, 0.6125f},  // the last sinking draw
      {51, 7, 1, 0.11f},     // the first rising draw
      {1, 2, -1, 0.30625f}, {100, 2, 1, 0.6f}, {9, 1, -1, 0.35625f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    auto f = GameGhostPlane::plan(c.n, 90, 375, kScreen, kPlaneOneSpeed, kTick);
    EXPECT_EQ(f.planeType, c.type);
    EXPECT_EQ(f.side, c.side);
    EXPECT_FLOAT_EQ(f.speedShare, c.share);
    EXPECT_FLOAT_EQ(f.start.y, c.side > 0 ? 0 : kScreen.height);
    EXPECT_FLOAT_EQ(f.travel.y, 1.5f * kScreen.height * c.side);
    // Its vertical speed is the share of the plane's speed per second.
    EXPECT_NEAR(f.duration, 1.5f * kScreen.height / (kPlaneOneSpeed * c.share * 60), 1e-4);
  }
}

TEST(GhostPlanePlan, FliesAlongTheCurrentSegment) {
  struct Case {
    int n;
    float angle;
    int m;
    float startX, travelX, rotation;
  } cases[] = {
      {51, 90, 0, 250, 0, 0},  // straight segment: the middle third, straight up
      {50, 90, 100, 500, 0, 0},
      {51, 60, 0, 0, 1125, 30},     // leaning right: rises from the left, crosses to the right
      {50, 60, 0, 750, -1125, 30},  // sinks from the right toward the left
      {51, 120, 0, 750, -1125, -30},
      {50, 120, 0, 0, 1125, -30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "n " << c.n << ", angle " << c.angle);
    const float startX = GameGhostPlane::initPositionX(GameGhostPlane::sideOf(c.n), c.angle, c.m, kScreen.width);
    EXPECT_FLOAT_EQ(startX, c.startX);
    auto f = GameGhostPlane::plan(c.n, c.angle, startX, kScreen, kPlaneOneSpeed, kTick);
    EXPECT_FLOAT_EQ(f.start.x, c.startX);
    EXPECT_FLOAT_EQ(f.travel.x, c.travelX);
    EXPECT_FLOAT_EQ(f.rotation, c.rotation);
  }
}

// Both arguments are in-out state: 0.9 still shrinks, 0.81 turns to growing by a tenth, and
// 1.07811 turns back.
TEST(GameFlameFlicker, ShrinksThenGrowsAroundFull) {
  float scale = 1;
  bool shrinking = true;
  const float expected[] = {0.9f, 0.81f, 0.891f, 0.9801f, 1.07811f, 0.970299f};
  for (float e : expected) {
    GameFlame::flicker(scale, shrinking);
    EXPECT_NEAR(scale, e, 1e-4);
  }
}

TEST(GhostPlaneNode, TranslucentHalfSizeWithFlameAndGoneAtTheEnd) {
  GameHarness harness("ghost", false);
  auto scene = engine::Scene::create();
  harness.director().runWithScene(scene);
  auto flight = GameGhostPlane::plan(51, 90, 375, kScreen, kPlaneOneSpeed, kTick);
  auto ghost = GameGhostPlane::create(flight, 3);
  scene->addChild(ghost, -2);
  std::weak_ptr<engine::Sprite> weak = ghost;
  EXPECT_EQ(ghost->getPath(), "Air/battle/role_plane7.png");
  EXPECT_FLOAT_EQ(ghost->getOpacity(), 60);
  EXPECT_FLOAT_EQ(ghost->getScale(), 0.5f);
  ASSERT_EQ(ghost->getChildren().size(), 1u);
  auto flame = std::dynamic_pointer_cast<engine::Sprite>(ghost->getChildren()[0]);
  ASSERT_TRUE(flame);
  EXPECT_EQ(flame->getPath(), "Air/battle/effect_3.png");
  EXPECT_FLOAT_EQ(flame->getPositionX(), ghost->getContentSize().width / 2);
  EXPECT_FLOAT_EQ(flame->getPositionY(), 40);
  harness.step(1);
  EXPECT_LT(flame->getScaleY(), 1) << "the flame flickers";
  // The test must drop its own references, or the weak pointer could not show that the scene let
  // the ghost go.
  ghost.reset();
  flame.reset();
  // The two advances straddle the end of the flight: the ghost still exists 0.1 s before it and is
  // gone shortly after.
  harness.advance(flight.duration - 0.1);
  ASSERT_FALSE(weak.expired());
  EXPECT_GT(weak.lock()->getPositionY(), 0);
  harness.advance(0.2);
  EXPECT_TRUE(weak.expired()) << "removed at the end of its flight";
}
}  // namespace
