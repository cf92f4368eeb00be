// The channel's guards, one at a time: a plane found outside the channel is destroyed whatever
// protects it, a relived plane comes back clear of the walls, a check line names its own segment
// however many were missed, and a gift dash sweeps away the free traps ahead of the plane.
#include <gtest/gtest.h>

#include "../course/RunPartsFixture.h"
#include "app/core/GameConfig.h"
#include "app/views/game/GameCourse.h"
#include "app/views/game/GameDeath.h"
#include "app/views/game/GameGiftDash.h"
#include "app/views/game/GameTags.h"
#include "app/views/game/GameTrap.h"

namespace {
using ChannelGuardTest = RunPartsFixture;
constexpr int kLeftWallOne = GameTags::kFirstSideWall;

void moveSegmentOneWalls(GameLayer& l, float dx) {
  for (int tag : {kLeftWallOne, kLeftWallOne + 1}) {
    auto wall = l.world().find(tag);
    wall->setPositionX(wall->getPositionX() + dx);
  }
}

TEST_F(ChannelGuardTest, SegmentOneIsFoundAtThePlanesHeight) {
  auto l = layer();
  const auto channel = GameCourse::channelAt(l->world(), l->state(), plane()->getPositionY());
  ASSERT_TRUE(channel);
  EXPECT_EQ(channel->segment, 1);
  EXPECT_NEAR(channel->left, -262.5, 20);  // the walls' first tick has moved them a little
  EXPECT_NEAR(channel->right - channel->left, 1275, 1e-3);
  EXPECT_TRUE(channel->holds(plane()->getPositionX()));
  EXPECT_FALSE(GameCourse::channelAt(l->world(), l->state(), -1e6f)) << "below every segment";
}

TEST_F(ChannelGuardTest, APlaneOutsideTheChannelIsDestroyedShieldOrNot) {
  // Shielded, and beyond the left wall's middle line: the walls slid past it without a touch.
  struct Case {
    const char* what;
    float wallShift;
    bool outside;
  } cases[] = {{"inside, near the left wall", 300, false},
               {"beyond the left wall", 700, true},
               {"beyond the right wall", -700, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    harness.restart({"kSceneGame"});
    harness.step(4);
    flyPastCountdown();
    auto l = layer();
    l->beginNoEnemyStatus();
    plane()->setRotation(0);
    moveSegmentOneWalls(*l, c.wallShift);
    harness.step();
    EXPECT_EQ(l->state().planeDestroyed, c.outside);
  }
}

TEST_F(ChannelGuardTest, AReliveInsideAWallComesBackOnTheChannelsMiddle) {
  flyPastCountdown();
  auto l = layer();
  RunTestView(*l).state().noEnemy = false;
  touchPlane(*layer()->world().find(kLeftWallOne));  // a bounce, then the destruction mid-spin
  RunTestView(*l).death().destroy();
  // The wreck lies on the left wall.
  moveSegmentOneWalls(*l, 375 - GameCourse::channelAt(l->world(), l->state(), plane()->getPositionY())->left);
  harness.advance(1.1);
  l->reliverFormGame();
  const auto channel = GameCourse::channelAt(l->world(), l->state(), plane()->getPositionY());
  EXPECT_NEAR(channel->middle(), plane()->getPositionX(), 1);
  harness.advance(0.5);
  EXPECT_FALSE(l->state().planeDestroyed);
  EXPECT_FALSE(l->state().bouncing) << "nothing to bounce off: the plane is clear of the walls";
}

TEST_F(ChannelGuardTest, ACheckLineNamesItsOwnSegment) {
  auto l = layer();
  RunTestView(*l).state().noEnemy = true;
  while (l->state().trajectoryNum < 4) RunTestView(*l).course().layTrajectory(l->state().trajectoryNum + 1);
  // The lines of segments 2 and 3 missed: the plane touches segment 4's first.
  touchPlane(*l->world().find(GameTags::kCheckLineBase + 4));
  EXPECT_EQ(l->state().checkLine, 4);
  touchPlane(*l->world().find(GameTags::kCheckLineBase + 3));
  EXPECT_EQ(l->state().checkLine, 4) << "a line left behind counts nothing";
}

TEST_F(ChannelGuardTest, AGiftDashSweepsAwayTheFreeTrapsAhead) {
  flyPastCountdown();
  auto l = layer();
  auto ahead = GameTrap::create(GameConfig::trapProperty::kTrapPropertyDart);
  ahead->setPosition(375, plane()->getPositionY() + 400);
  auto behind = GameTrap::create(GameConfig::trapProperty::kTrapPropertyDart);
  behind->setPosition(375, plane()->getPositionY() - 400);
  l->world().add(ahead);
  l->world().add(behind);
  RunTestView(*l).giftDash().quickMoveAirPlane(0, 0, 0);
  EXPECT_EQ(ahead->getParent(), nullptr);
  EXPECT_EQ(behind->getParent(), l.get());
}

}  // namespace
