/*
 * Checks the plane's speed level and speed through the countdown, boosts, bounces, gift dashes and
 * a relive. Level and speed are separate values: a boost's end drops the level at once while the
 * speed slides down in steps, and a dash returns both to their base together. Boosts are refused
 * during the countdown, so most tests fly past it before they start anything. The timers behind
 * these changes are checked by their schedule keys, because one left running would alter the speed
 * long after its cause had ended.
 */
#include <cmath>

#include "../course/RunPartsFixture.h"
#include "app/core/GameConfig.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "app/views/game/GameBounce.h"
#include "app/views/game/GameGiftDash.h"
#include "app/views/game/GamePropPickups.h"
#include "app/views/game/GameRightPropBar.h"
#include "app/views/game/GameSpeed.h"
#include "app/views/game/GameSpeedLevel.h"
#include "app/views/game/GameSteering.h"
#include "app/views/game/GameTrap.h"
#include "engine/ui/Sprite.h"

namespace {
// The expected speeds are multiples of this: 1.2 gives 17.28 at level 2, 2.0 gives 28.8 at level 5
// and 2.5 gives 36 in a gift dash.
constexpr double kBase = 14.4;  // plane 1's base speed per tick

class SpeedTest : public RunPartsFixture {
 protected:
  // Recognises the copies by their draw order and tint together, since they are plain children of
  // the layer. Changing either value in the game makes this count 0.
  int afterimageCopies() const {
    int n = 0;
    for (auto& child : layer()->getChildren())
      if (child->getLocalZOrder() == -3 && child->getColor() == engine::Color3B{34, 244, 238}) ++n;
    return n;
  }
};

TEST_F(SpeedTest, TheCountdownShowsItsDigitsWithTheirSoundsAndClimbsThroughTheLevels) {
  auto l = layer();
  // The label is held weakly and looked up on each call, so a label that has gone gives an empty
  // path instead of a crash.
  auto digitAt = [&] {
    auto d = RunTestView(*l).speed().countDownLabel.lock();
    return d ? d->getPath() : std::string();
  };
  EXPECT_EQ(digitAt(), "Air/battle/num2/5.png");
  EXPECT_EQ(l->state().speedLevel, 1);
  const char* digits[] = {"4", "3", "2", "1", "go"};
  for (int k = 1; k <= 5; ++k) {
    harness.advance(1);
    EXPECT_EQ(digitAt(), std::string("Air/battle/num2/") + digits[k - 1] + ".png") << k;
    // The level climbs from 2 to 5 over the first four seconds and falls to 1 on "go", so it is
    // above 1 for four of the five seconds.
    EXPECT_EQ(l->state().speedLevel, k < 5 ? k + 1 : 1) << k;
  }
  EXPECT_FALSE(l->state().countdownRunning);
  EXPECT_FALSE(l->isScheduled(GameSpeed::scheduleGameBegin));
  EXPECT_EQ(countSounds("Music/time_1.wav"), 5);
  EXPECT_EQ(countSounds("Music/time_2.wav"), 1);
  EXPECT_NEAR(l->state().timeAboveLevelOne, 4, 0.1) << "four seconds above level 1";
}

TEST_F(SpeedTest, PlaneOneBoostsToLevelTwoForFiveSecondsThenDecaysInEightSteps) {
  flyPastCountdown();
  auto l = layer();
  l->speedup(5);
  EXPECT_EQ(l->state().speedLevel, 2);
  EXPECT_NEAR(l->state().moveSpeed, 1.2 * kBase, 1e-9);
  EXPECT_EQ(afterimageCopies(), 1);
  auto label = RunTestView(*l).speed().currSpeedLevelLabel.lock();
  ASSERT_TRUE(label);
  EXPECT_TRUE(label->isVisible());
  EXPECT_EQ(label->getCurrSpeedLevelType(), 2);
  harness.advance(4.9);
  EXPECT_EQ(l->state().speedLevel, 2);
  harness.advance(0.15);
  EXPECT_EQ(l->state().speedLevel, 1);
  EXPECT_FALSE(label->isVisible());
  EXPECT_NEAR(l->state().moveSpeed, 1.2 * kBase, 1e-9) << "the speed slides back, the level drops at once";
  // Eight equal divisions undo the factor 1.2, so each one is its eighth root, about 1.023. The
  // speed goes from 17.28 to about 16.89 after one step, 15.77 after four and 14.4 after eight.
  const double q = std::pow(1.2, 1.0 / 8);
  for (int step = 1; step <= 8; ++step) {
    // The boost ended 0.05 s before the loop, so each reading falls just after a step.
    harness.advance(0.25);
    EXPECT_NEAR(l->state().moveSpeed, 1.2 * kBase / std::pow(q, step), 1e-6) << step;
  }
  // This comparison is far tighter than the 1e-6 above, so the slide may not leave a rounding
  // remainder behind.
  EXPECT_DOUBLE_EQ(l->state().moveSpeed, kBase);
  EXPECT_FALSE(l->isScheduled(GameSpeed::scheduleSpeedDown));
}

TEST_F(SpeedTest, FourBoostsReachLevelFiveAndAFifthOnlyRestartsTheCount) {
  flyPastCountdown();
  auto l = layer();
  // Short boosts, so that the plane is still in the straight first segment when they end.
  for (int i = 0; i < 4; ++i) l->speedup(2);
  EXPECT_EQ(l->state().speedLevel, 5);
  EXPECT_NEAR(l->state().moveSpeed, 2.0 * kBase, 1e-9);
  harness.advance(1);
  // Four levels above the first raise the plane from 0.26 to 0.33 of the screen height.
  EXPECT_NEAR(plane()->getPositionY(), (0.26 + 4 * 0.0175) * l->getScreenHeight(), 0.01) << "raised with the level";
  l->speedup(2);
  EXPECT_EQ(l->state().speedLevel, 5);
  // The first four boosts would have ended at 2 s and this is 2.5 s. The fifth began at 1 s, so
  // the level falls at 3 s, before the next reading at 3.1 s.
  harness.advance(1.5);
  EXPECT_EQ(l->state().speedLevel, 5) << "the fifth boost's own length decides";
  harness.advance(0.6);
  EXPECT_EQ(l->state().speedLevel, 1);
}

TEST_F(SpeedTest, BoostsAreRefusedInTheCountdownAndInABounce) {
  auto l = layer();
  harness.advance(1.5);
  const int level = l->state().speedLevel;
  l->speedup(5);
  EXPECT_EQ(l->state().speedLevel, level);
  EXPECT_EQ(afterimageCopies(), 0);
  // A further 5.1 s from 1.5 s is well past the countdown's end at 5 s, so only the bounce can
  // refuse the next boost.
  flyPastCountdown();
  RunTestView(*l).bounce().start(-99999);  // segment 1's left wall
  ASSERT_TRUE(l->state().bouncing);
  l->speedup(5);
  EXPECT_EQ(l->state().speedLevel, 1);
  EXPECT_EQ(afterimageCopies(), 0);
  EXPECT_FALSE(l->isScheduled(GameSpeed::scheduleSpeedup));
}

TEST_F(SpeedTest, ABounceDuringABoostHoldsItsEndForTheTimeItHadLeft) {
  flyPastCountdown();
  auto l = layer();
  l->speedup(5);
  harness.advance(1);
  for (int tag : {-99999, -99998}) {
    auto wall = l->world().find(tag);
    wall->setPositionX(wall->getPositionX() + 500);
  }
  // The contact goes straight to the handler, so the bounce begins now, wherever the moved wall
  // stands.
  touchPlane(*l->world().find(-99999));
  EXPECT_EQ(l->state().speedLevel, 2) << "the level stays during the bounce";
  harness.advance(2.1);  // the bounce is over
  ASSERT_FALSE(l->state().bouncing);
  EXPECT_TRUE(l->isScheduled(GameSpeed::scheduleSpeedup));
  // That makes 5.9 s since the bounce began. A boost that had kept counting would have ended after
  // 4 s; held for a bounce of about 2 s, it ends near 6 s.
  harness.advance(3.8);
  EXPECT_EQ(l->state().speedLevel, 2);
  harness.advance(0.3);
  EXPECT_EQ(l->state().speedLevel, 1) << "four seconds were left when the bounce began";
  EXPECT_TRUE(l->isScheduled(GameSpeed::scheduleSpeedDown));
}

TEST_F(SpeedTest, AGiftDashWithOffsetZeroTurnsLeftForNoTimeThenRunsStraightAtTwoAndAHalfTimes) {
  flyPastCountdown();
  auto l = layer();
  RunTestView(*l).giftDash().quickMoveAirPlane(0, 0, 0);
  // An offset of 0 counts as a turn to the left. The turn has no distance to cover, so two frames
  // are enough to reach the straight part.
  EXPECT_FLOAT_EQ(plane()->getRotation(), -45);
  EXPECT_TRUE(appModel->getGameInfoModel()->getIsLineReward());
  harness.step(2);
  EXPECT_FLOAT_EQ(plane()->getRotation(), 0);
  EXPECT_EQ(l->state().speedLevel, 5);
  EXPECT_NEAR(l->state().moveSpeed, 2.5 * kBase, 1e-9);
  EXPECT_TRUE(RunTestView(*l).giftDash().levelGuideNode.lock());
  EXPECT_TRUE(RunTestView(*l).giftDash().levelLabelNode.lock());
  harness.advance(5);
  EXPECT_FALSE(appModel->getGameInfoModel()->getIsLineReward());
  EXPECT_EQ(l->state().speedLevel, 1);
  // The dash has only just ended, so the speed has to return at once, without the two-second slide
  // that follows a boost.
  EXPECT_DOUBLE_EQ(l->state().moveSpeed, kBase);
  EXPECT_TRUE(RunTestView(*l).steering().isSteeringChainRunning());
}

TEST_F(SpeedTest, AGiftDashDuringABoostCancelsTheBoostAndEndsAtTheBaseSpeed) {
  flyPastCountdown();
  auto l = layer();
  l->speedup(5);
  l->speedup(5);
  RunTestView(*l).giftDash().quickMoveAirPlane(100, 0, 0);
  EXPECT_FLOAT_EQ(plane()->getRotation(), 45);
  // The boost would have ended 5 s from now, in the middle of the dash, and pulled the level down
  // with it.
  EXPECT_FALSE(l->isScheduled(GameSpeed::scheduleSpeedup));
  EXPECT_FALSE(l->isScheduled(GameSpeed::scheduleSpeedDown));
  harness.advance(0.5);
  EXPECT_EQ(l->state().speedLevel, 5);
  harness.advance(5.2);
  EXPECT_EQ(l->state().speedLevel, 1);
  EXPECT_DOUBLE_EQ(l->state().moveSpeed, kBase);
}

TEST_F(SpeedTest, ThePropBarRefusesSpeedUpsDuringADash) {
  flyPastCountdown();
  auto l = layer();
  auto& model = *appModel->getGameInfoModel();
  model.addPropToCurrSaved(GameConfig::propType::kPropSpeedUp);
  auto bar = RunTestView(*l).propPickups().propUsePropBar.lock();
  ASSERT_TRUE(bar);
  // Setting the type directly puts the prop on the bar without waiting for a pickup's flight.
  bar->setCurrBarPropType(GameConfig::propType::kPropSpeedUp);
  RunTestView(*l).giftDash().quickMoveAirPlane(0, 0, 0);
  bar->onUsePropClick();
  EXPECT_EQ(countEvents("NTF_PROP_USE_SUCCUSS"), 0);
  // A refused press must not use up the prop, so the one added above is still saved.
  EXPECT_EQ(model.getCurrSavedPropType().size(), 1u);
}

TEST_F(SpeedTest, TheDashTrackCoversTheDashDistance) {
  auto l = layer();
  const int groups = RunTestView(*l).giftDash().getGuideIconCount();
  EXPECT_GT(groups, 0);
  RunTestView(*l).giftDash().addLineRewardGuideEffect();
  auto column = RunTestView(*l).giftDash().levelGuideNode.lock();
  ASSERT_TRUE(column);
  // The distance is 36 units a tick for 5 s of 60 ticks. A longer track is fine, but a shorter one
  // would run out before the dash does.
  EXPECT_GE(column->getContentSize().height + 35, 14.4 * 2.5 * 5 * 60 - 1) << "10800 units at 2.5 times the base";
}

TEST_F(SpeedTest, AGiftDashEnteredDuringABounceEndsTheBounceAndClimbs) {
  flyPastCountdown();
  auto l = layer();
  for (int tag : {-99999, -99998}) {
    auto wall = l->world().find(tag);
    wall->setPositionX(wall->getPositionX() + 500);
  }
  touchPlane(*l->world().find(-99999));
  ASSERT_TRUE(l->state().bouncing);
  harness.advance(0.5);
  RunTestView(*l).giftDash().quickMoveAirPlane(0, 0, 0);
  // The dash has to undo what the bounce set, its protection and the plane's anchor included,
  // before it starts to climb.
  EXPECT_FALSE(l->state().bouncing);
  EXPECT_FALSE(l->state().noEnemy) << "traps still destroy the plane during a dash";
  EXPECT_FLOAT_EQ(plane()->getAnchorPoint().y, 0.833f);
  harness.step(2);
  const double before = l->state().flyCount;
  harness.advance(1);
  // One second gives 36 * 60 * 0.01 = 21.6. A single frame is worth 0.36, so the tolerance of 0.05
  // would reveal even one frame without climbing.
  EXPECT_NEAR(l->state().flyCount - before, 2.5 * kBase * 60 * 0.01, 0.05) << "the dash climbs at 2.5 times the base";
}

TEST_F(SpeedTest, AReliveKeepsTheLevelTheDestructionLeftUntilTheNextBoostEnds) {
  flyPastCountdown();
  auto l = layer();
  l->speedup(5);
  l->speedup(5);
  harness.advance(1);
  const int level = l->state().speedLevel;
  ASSERT_GT(level, 1);
  // With the protection on, the trap's touch would not destroy the plane.
  RunTestView(*l).state().noEnemy = false;
  auto dart = GameTrap::create(GameConfig::trapProperty::kTrapPropertyDart);
  l->addChild(dart);
  touchPlane(*dart->getTrapSprite());
  harness.advance(1.1);
  l->reliverFormGame();
  // The boosts had 4 s left at the crash, so 10 s would show their end if the timers had survived.
  harness.advance(10);
  EXPECT_EQ(l->state().speedLevel, level) << "boost timers stay off after a relive";
}
}  // namespace
