/*
 * Feeds tilt readings into a run and watches how the plane turns. A reading is converted, buffered
 * while steering listens, and used by a step that starts a turn; after the turn the next step is
 * armed, or a retry waits when the buffer is empty. That chain must exist once at most, and a
 * bounce suspends it until the spin is over. The last tests cover the turn hint and the desktop's
 * arrow keys.
 */
#include <cmath>

#include "RunFixture.h"
#include "app/views/game/GameBounce.h"
#include "app/views/game/GameCourse.h"
#include "app/views/game/GameSteering.h"
#include "engine/platform/DesktopTilt.h"
#include "engine/ui/Sprite.h"

namespace {
using engine::Accelerometer;

class SteeringTest : public RunFixture {
 protected:
  // The world stands still, so no turn flies the plane into a wall while steering is watched.
  explicit SteeringTest(engine::TargetPlatform platform = engine::TargetPlatform::Desktop) : RunFixture(platform) {
    layer()->unschedule(GameLayer::scheduleMove);
  }
  // One reading per frame for the given time.
  void tiltFor(double seconds, double reading, double flag = 1) {
    // Adding 0.5 rounds to the nearest frame, since a product such as 59.999 would otherwise lose
    // one.
    int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) {
      // Pushed before the step, so the frame that follows can already use it.
      Accelerometer::push(flag, 0, 0, reading);
      harness.step(1);
    }
  }
  float rotation() const { return plane()->getRotation(); }
};

class AndroidSteeringTest : public SteeringTest {
 protected:
  // The platform has to reach the base constructor, which sets it before the game boots; setting
  // it later would let the run start as a desktop one.
  AndroidSteeringTest() : SteeringTest(engine::TargetPlatform::Android) {}
};

// An empty buffer is no reading of zero: the heading of 20 degrees stays instead of levelling out.
// While the retry waits, the normal step is not scheduled, so the two never stand side by side
// here.
TEST_F(SteeringTest, NoReadingsKeepTheHeadingAndRetryEveryFifthOfASecond) {
  plane()->setRotation(20);
  harness.advance(0.25);
  EXPECT_TRUE(layer()->isScheduled(GameSteering::scheduleAgain)) << "the first step found nothing and waits";
  harness.advance(2.0);
  EXPECT_FLOAT_EQ(rotation(), 20);
  EXPECT_TRUE(layer()->isScheduled(GameSteering::scheduleAgain));
  EXPECT_FALSE(layer()->isScheduled(GameSteering::scheduleAddData));
}

// The target is -1.5 times the reading, here -60, limited to -50. One second is long enough for
// the turn to finish.
TEST_F(AndroidSteeringTest, SteadyReadingOfFortyTurnsFullyLeft) {
  tiltFor(1.0, 40);
  EXPECT_FLOAT_EQ(rotation(), -50);
  EXPECT_DOUBLE_EQ(RunTestView(*layer()).steering().currMoveRotation, -50);
}

TEST_F(AndroidSteeringTest, ReadingsAreBufferedAsTheyCome) {
  // Without a running chain no step takes the reading out of the buffer before it is looked at.
  // The call also empties the buffer, so the count of one is this reading alone.
  RunTestView(*layer()).steering().stopRotateByShakeHands();
  Accelerometer::push(1, 0, 0, 200);
  harness.step(1);
  ASSERT_EQ(RunTestView(*layer()).steering().intetiaContainer.size(), 1u);
  EXPECT_EQ(RunTestView(*layer()).steering().intetiaContainer[0], 200)
      << "Android readings are neither converted nor limited";
}

// Negative readings give (reading + 180) x 0.7 and positive ones (reading - 180) x 0.7, limited to
// 50 either way; the target is -1.5 times that, limited again. So -170 gives 7 and then -10.5.
// Zero belongs to the positive branch: it gives -126, cut to -50, while -0.5 lands at the opposite
// limit.
TEST_F(SteeringTest, AngleReadingsOfOtherPlatforms) {
  struct Case {
    double reading, value, target;
  } cases[] = {
      {-90, 50, -50},                                  // 63 limited to 50; -75 limited to -50
      {90, -50, 50},    {-180, 0, 0},    {180, 0, 0},  // outside both ranges: level
      {-170, 7, -10.5}, {170, -7, 10.5}, {0, -50, 50}, {-0.5, 50, -50}, {250, 0, 0},
  };
  auto l = layer();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reading);
    double v = RunTestView(*l).steering().solveIosGravityData(c.reading);
    EXPECT_NEAR(v, c.value, 1e-9);
    EXPECT_NEAR(RunTestView(*l).steering().getCurrRotationByAngle(v), c.target, 1e-9);
  }
}

TEST_F(SteeringTest, OnlyTiltReadingsAreBuffered) {
  RunTestView(*layer()).steering().stopRotateByShakeHands();
  Accelerometer::push(0, 0, 0, -90);
  Accelerometer::push(2, 0, 0, -90);
  // A flag of 1.5 would pass if it were cut to a whole number before the comparison.
  Accelerometer::push(1.5, 0, 0, -90);
  harness.step(1);
  EXPECT_TRUE(RunTestView(*layer()).steering().intetiaContainer.empty());
  Accelerometer::push(1, 0, 0, -90);
  harness.step(1);
  ASSERT_EQ(RunTestView(*layer()).steering().intetiaContainer.size(), 1u);
  EXPECT_EQ(RunTestView(*layer()).steering().intetiaContainer[0], 50);
}

// A turn takes the share of the full 100 degree swing that it covers, times 0.9 s. From -50 to 50
// that is 0.9 s or 54 frames; from 10 to 12 it would be 0.018 s, about one frame, so the floor of
// 0.05 s makes it 3.
TEST_F(SteeringTest, TurnTimeFollowsTheSwingWithAFloor) {
  auto l = layer();
  auto p = plane();
  ASSERT_DOUBLE_EQ(RunTestView(*l).steering().turn, 0.9);
  // Starts one step by hand from `from` toward -1.5 x `value`; frames until the plane is there.
  auto framesToTurn = [&](double from, double value) {
    // Must come before the buffer is filled, because suspending empties it.
    RunTestView(*l).steering().stopRotateByShakeHands();
    p->stopAllActions();
    p->setRotation(static_cast<float>(from));
    // Kept equal to the plane's real rotation, so the step starts from a consistent heading.
    RunTestView(*l).steering().preRotation = from;
    RunTestView(*l).steering().intetiaContainer = {value};
    RunTestView(*l).steering().flyAccordingToZValue();
    for (int frame = 1; frame <= 600; ++frame) {
      harness.step(1);
      if (std::abs(p->getRotation() - RunTestView(*l).steering().currMoveRotation) < 1e-3) return frame;
    }
    // Ten seconds without arriving; -1 cannot equal an expected frame count, so the check fails
    // instead of looping on.
    return -1;
  };
  EXPECT_EQ(framesToTurn(-50, -50 / 1.5), 54) << "the full swing takes the turn time, 0.9 s";
  EXPECT_EQ(framesToTurn(10, -8), 3) << "10 to 12 degrees would take 0.018 s; the floor is 0.05 s";
}

TEST_F(SteeringTest, ExactlyOneStepChainRuns) {
  auto l = layer();
  // The value -20 asks for 30 degrees to the right, which takes 0.27 s from level. The turn is
  // therefore still under way when a second step is asked for, and long over after the next
  // second.
  RunTestView(*l).steering().intetiaContainer = {-20};
  RunTestView(*l).steering().flyAccordingToZValue();
  ASSERT_TRUE(RunTestView(*l).steering().isSteeringChainRunning());
  RunTestView(*l).steering().armSteeringStep();  // as the end of the countdown does
  EXPECT_FALSE(l->isScheduled(GameSteering::scheduleAddData)) << "no second chain while a turn runs";
  harness.advance(1.0);
  EXPECT_TRUE(l->isScheduled(GameSteering::scheduleAgain));
  RunTestView(*l).steering().armSteeringStep();
  EXPECT_FALSE(l->isScheduled(GameSteering::scheduleAddData)) << "a waiting chain is still the one chain";
}

TEST_F(SteeringTest, SuspensionEmptiesTheBufferAndCancelsStepAndRetry) {
  auto l = layer();
  harness.advance(0.3);
  ASSERT_TRUE(l->isScheduled(GameSteering::scheduleAgain));
  // Puts something in the buffer, so that finding it empty after the suspension means it was
  // cleared.
  Accelerometer::push(1, 0, 0, -90);
  harness.step(1);
  RunTestView(*l).steering().stopRotateByShakeHands();
  plane()->stopAllActions();  // a bounce spins the plane from here
  EXPECT_TRUE(RunTestView(*l).steering().intetiaContainer.empty());
  EXPECT_FALSE(RunTestView(*l).steering().isSteeringChainRunning());
  plane()->setRotation(0);
  harness.advance(1.0);
  EXPECT_FLOAT_EQ(plane()->getRotation(), 0) << "nothing turns the plane while steering is suspended";
  RunTestView(*l).steering().armSteeringStep();  // the bounce ends
  EXPECT_TRUE(l->isScheduled(GameSteering::scheduleAddData));
  tiltFor(1.0, -90);
  EXPECT_FLOAT_EQ(plane()->getRotation(), -50);
}

// The end of the countdown arms steering as well, and a step started during the spin would fight
// it for the plane's rotation. The request is held back here, so the end of the bounce has to
// start the chain. The movement tick is off in this fixture, so the bounce must end without it.
TEST_F(SteeringTest, TheCountdownEndingMidBounceLeavesTheSpinAlone) {
  auto l = layer();
  harness.advance(4.5);
  RunTestView(*l).bounce().start(-99999);  // segment 1's left wall
  ASSERT_TRUE(l->state().bouncing);
  harness.advance(1.0);
  ASSERT_FALSE(l->state().countdownRunning) << "the countdown is over";
  EXPECT_FALSE(RunTestView(*l).steering().isSteeringChainRunning()) << "steering waits for the bounce";
  harness.advance(1.2);
  ASSERT_FALSE(l->state().bouncing);
  EXPECT_TRUE(RunTestView(*l).steering().isSteeringChainRunning()) << "the bounce's end hands the controls back";
}

TEST_F(SteeringTest, TurnHintAnnouncesTheNextSegmentOnce) {
  auto l = layer();
  RunTestView(*l).course().layTrajectory(2);  // as the tick would, once segment 1's end comes within 50 m
  const TrapConfigRecord* next = l->state().laidSegment(2);
  ASSERT_TRUE(next);
  // flyCount is in metres and verticalDistance in units, so the distance is divided by
  // pixelToMeter before the screen height is added.
  const double top = l->state().flyCount / RunState::pixelToMeter + l->getScreenHeight();
  ASSERT_GT(next->verticalDistance, top);
  auto hints = [&] {
    int n = 0;
    for (auto& child : l->getChildren())
      if (auto sprite = std::dynamic_pointer_cast<engine::Sprite>(child);
          sprite && sprite->getPath() == GameSteering::kTurnHintPicture)
        ++n;
    return n;
  };
  RunTestView(*l).steering().getViewNewLabel();
  EXPECT_EQ(hints(), 0) << "segment 2 still lies beyond the top of the screen";
  // Places the top of the screen just at the start of segment 2; the tiny extra keeps rounding
  // from leaving it short.
  RunTestView(*l).state().flyCount = (next->verticalDistance - l->getScreenHeight()) * RunState::pixelToMeter + 1e-9;
  RunTestView(*l).steering().getViewNewLabel();
  auto hint = RunTestView(*l).steering().turnLabel.lock();
  ASSERT_TRUE(hint);
  EXPECT_FLOAT_EQ(hint->getRotation(), static_cast<float>(90 - next->angle));
  // The counter moves on to the next segment to announce, which is why the repeated call below
  // adds no hint.
  EXPECT_EQ(RunTestView(*l).steering().turnLabelNum, 3);
  RunTestView(*l).steering().getViewNewLabel();
  EXPECT_EQ(hints(), 1);
  harness.advance(1.0);
  RunTestView(*l).steering().showTurnLabel(-30);
  EXPECT_EQ(hints(), 1) << "a new hint replaces the blinking one";
  // The 2.5 s count from the replacing hint, not from the first: one is still there after 2.4 s
  // and none after 2.6 s.
  harness.advance(2.4);
  EXPECT_EQ(hints(), 1);
  harness.advance(0.2);
  EXPECT_EQ(hints(), 0) << "gone 2.5 s after it was shown";
}

// Desktop tilt goes through the channel as the desktop's own readings and turns the plane as a
// phone would; a game pretending to be a phone hears nothing from it (its readings come from a
// script).
class DesktopSteeringTest : public SteeringTest, public ::testing::WithParamInterface<engine::TargetPlatform> {
 protected:
  DesktopSteeringTest() : SteeringTest(GetParam()) {}
};

TEST_P(DesktopSteeringTest, ArrowKeysSteerBothWaysOnlyOnTheDesktop) {
  // Phones expect 0 throughout, as the keys must not reach them.
  const float full = GetParam() == engine::TargetPlatform::Desktop ? 50 : 0;
  engine::DesktopTilt tilt;
  harness.director().setInputHook([&] { tilt.update(1.0 / 60); });
  tilt.onKey("Right", true);
  harness.advance(1.5);
  EXPECT_NEAR(plane()->getRotation(), full, 1e-3);
  tilt.onKey("Right", false);
  tilt.onKey("Left", true);
  // Longer than the first wait, because this swing goes from one limit to the other, twice as far.
  harness.advance(2.0);
  EXPECT_NEAR(plane()->getRotation(), -full, 1e-3);
  tilt.onKey("Left", false);
  harness.advance(2.0);
  EXPECT_NEAR(plane()->getRotation(), 0, 1e-3);
  // The hook holds a reference to the local tilt object and must be gone before that object is.
  harness.director().setInputHook(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Platforms, DesktopSteeringTest,
                         ::testing::Values(engine::TargetPlatform::Desktop, engine::TargetPlatform::Android,
                                           engine::TargetPlatform::IPhone));
}  // namespace
