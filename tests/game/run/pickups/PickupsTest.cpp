/*
 * Checks how long the effects of run pickups last and how far they reach. The tests start an
 * effect through the layer or one of its parts, move virtual time with the harness, then read back
 * the run state, the timers or the recorded sounds. Time limits are probed shortly before and
 * after they fall due, so a changed duration shows. None of the tests waits out the start
 * countdown first, so the effects have to work while it runs.
 */
#include "../course/RunPartsFixture.h"
#include "app/core/GameConfig.h"
#include "app/views/game/GameFlyMoneyCell.h"
#include "app/views/game/GameMagnet.h"
#include "app/views/game/GamePropPickups.h"
#include "app/views/game/GameRightPropBar.h"
#include "app/views/game/GameShield.h"
#include "app/views/game/GameStars.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Sprite.h"

namespace {
using PickupsTest = RunPartsFixture;

TEST_F(PickupsTest, TheStarSoundPlaysAtMostEveryFifthOfASecond) {
  auto l = layer();
  harness.advance(0.3);
  const int before = countSounds("Music/gold.wav");
  RunTestView(*l).stars().playGetGoldWav();
  harness.advance(0.1);
  RunTestView(*l).stars().playGetGoldWav();
  EXPECT_EQ(countSounds("Music/gold.wav"), before + 1);
  // This is 0.25 s after the sound that played but only 0.15 s after the refused one, so a refused
  // call must not restart the wait.
  harness.advance(0.15);
  RunTestView(*l).stars().playGetGoldWav();
  EXPECT_EQ(countSounds("Music/gold.wav"), before + 2);
}

TEST_F(PickupsTest, AStarCountsWhenTouchedAndItsFlightEndsWithTheSound) {
  auto l = layer();
  harness.advance(0.3);
  const int sounds = countSounds("Music/gold.wav");
  RunTestView(*l).stars().countStar();
  RunTestView(*l).stars().createOneSingleStarIconView({375, 400});
  // The star is counted before its flight is created, so the number shown must already include it.
  EXPECT_EQ(RunTestView(*l).stars().starNavigate.lock()->getPropNum(), l->state().starNum);
  harness.advance(7);  // the longest flight: two circles at 5 degrees a tick, then 0.8 s
  EXPECT_GE(countSounds("Music/gold.wav"), sounds + 1);
}

TEST_F(PickupsTest, AMagnetUsedTwiceStaysOnUntilThreeSecondsAfterTheSecondUse) {
  auto l = layer();
  l->beginAdsorbFunction();
  EXPECT_TRUE(RunTestView(*l).magnet().isOn());
  harness.advance(2);
  // The second use has to restart the 3 s: without a restart the magnet would be off at 3 s, and
  // if the times were added it would still be on at 5.1 s.
  l->beginAdsorbFunction();
  harness.advance(2.9);
  EXPECT_TRUE(RunTestView(*l).magnet().isOn()) << "4.9 s after the first use";
  harness.advance(0.2);
  EXPECT_FALSE(RunTestView(*l).magnet().isOn());
  EXPECT_FALSE(l->isScheduled(GameMagnet::scheduleAdsorb)) << "its timer ends with it";
}

TEST_F(PickupsTest, AFinishedShieldLeavesALaterBouncesProtectionAlone) {
  auto l = layer();
  l->beginNoEnemyStatus();
  EXPECT_TRUE(RunTestView(*l).shield().noEnemyBox.lock());
  harness.advance(3.1);
  EXPECT_FALSE(l->state().noEnemy);
  EXPECT_FALSE(RunTestView(*l).shield().noEnemyBox.lock());
  EXPECT_FALSE(l->isScheduled(GameShield::scheduleNoEnemy));
  // A later protection (as a bounce gives) is not cleared 6 s after the shield began.
  RunTestView(*l).state().noEnemy = true;
  // Together with the 3.1 s above this reaches 6.1 s, so a second run of the shield's timer would
  // show here.
  harness.advance(3);
  EXPECT_TRUE(l->state().noEnemy);
}

TEST_F(PickupsTest, APickupShowsTheBarAndTheFingerWhichHidesAgain) {
  auto l = layer();
  auto bar = RunTestView(*l).propPickups().propUsePropBar.lock();
  auto finger = RunTestView(*l).propPickups().propFinger.lock();
  ASSERT_TRUE(bar && finger);
  EXPECT_FALSE(bar->isVisible());
  RunTestView(*l).propPickups().addPropToBarPosition(GameConfig::propType::kPropNoEnemy, {300, 600});
  harness.advance(0.35);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->getCurrPropType(), GameConfig::propType::kPropNoEnemy);
  EXPECT_TRUE(finger->isVisible());
  harness.advance(1.7);
  EXPECT_FALSE(finger->isVisible());
}

TEST_F(PickupsTest, TheMagnetReachesThreeQuartersOfTheWidthEitherSideAndABandAboveThePlane) {
  auto l = layer();
  const float W = l->getScreenWidth(), H = l->getScreenHeight();
  // Steering or a running action could move or tilt the plane, and the cases below are measured
  // from a level plane at a fixed place.
  RunTestView(*l).steering().stopRotateByShakeHands();
  plane()->stopAllActions();
  plane()->setRotation(0);
  plane()->setPosition(W / 2, 0.26f * H);
  // The plane's anchor lies 0.833 of its height up, which puts the lower edge this far below its
  // position.
  const float bottom = plane()->getPositionY() - 0.833f * plane()->getContentSize().height;
  l->beginAdsorbFunction();
  struct Case {
    float dx, dy;  // from the middle of the plane's lower edge
    bool caught;
  };
  // Pairs of cases lie on either side of each limit, such as 0.7 and 0.8 of the width. Eight cases
  // of two frames take about 0.27 s, well within the 3 s of one magnet use.
  for (const Case& c : {Case{0.7f * W, 100, true}, Case{-0.7f * W, 100, true}, Case{0.8f * W, 100, false},
                        Case{-0.8f * W, 100, false}, Case{0.3f * W, -150, true}, Case{0.3f * W, -250, false},
                        Case{0.3f * W, 0.4f * H - 250, true}, Case{0.3f * W, 0.4f * H - 150, false}}) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
    auto star = engine::Sprite::create(GameStars::kStarPicture);
    star->setTag(100001);
    star->setPhysicsBody(engine::PhysicsBody::createCircle(10));
    star->setPosition(W / 2 + c.dx, bottom + c.dy);
    l->addChild(star);
    const int before = l->state().starNum;
    harness.step(2);
    EXPECT_EQ(l->state().starNum, before + (c.caught ? 1 : 0));
    // An uncaught star left in place could be counted during a later case.
    star->removeFromParent();
  }
}
}  // namespace
