/*
 * Drives a simulated accelerometer made from keys, mouse and stick, and checks both the tilt it
 * holds and the readings it sends on. Input goes in through the onKey, onMouseX and onStick calls,
 * and only a later update with a span of seconds turns it into tilt and readings. The fixture's
 * run does that update and then dispatches, so readings land in a vector that the tests count. The
 * accelerometer and the target platform are process-wide state, so the fixture resets them around
 * each test. The tables of settings and formats skip the dispatch and look at the tilt or the
 * sample directly.
 */
#include "engine/platform/DesktopTilt.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Node.h"

namespace {
using engine::Accelerometer;
using engine::DesktopTilt;
using engine::TargetPlatform;

// Collects what the channel hands to the game.
class DesktopTiltTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Accelerometer::reset();
    Accelerometer::setEnabled(true);
    // The four doubles are stored in their order, so index 0 of a reading is the flag that the
    // first test compares with 1.
    Accelerometer::addListener(owner_,
                               [this](const engine::AccelerometerEvent&, double a, double b, double c, double d) {
                                 readings.push_back({a, b, c, d});
                               });
  }
  void TearDown() override {
    Accelerometer::reset();
    // One test switches the platform to Android. Without this, the tests after it would run on a
    // channel that stays silent.
    engine::setTargetPlatform(TargetPlatform::Desktop);
  }
  // One frame of the given length. Dispatching after the update means that readings made in this
  // frame are already counted when run returns.
  void run(double seconds) {
    tilt.update(seconds);
    Accelerometer::dispatchPending();
  }
  DesktopTilt tilt;
  std::vector<std::vector<double>> readings;

 private:
  std::shared_ptr<engine::Node> owner_ = engine::Node::create();
};

// A hundred and twenty frames of 1/120 s make one second, so a reading is due every second frame:
// 60 in all. The two half intervals afterwards show that leftover time is carried into the next
// update and not lost.
TEST_F(DesktopTiltTest, SixtyReadingsASecondWithFlagOne) {
  for (int frame = 0; frame < 120; ++frame) run(1.0 / 120);
  ASSERT_EQ(readings.size(), 60u);
  for (auto& r : readings) EXPECT_EQ(r[0], 1);
  run(0.5 / 60);
  EXPECT_EQ(readings.size(), 60u) << "half an interval sends nothing yet";
  run(0.5 / 60);
  EXPECT_EQ(readings.size(), 61u);
}

// The way from rest to full takes 0.3 s, so 0.15 s gives 0.5. Key names match whatever their case:
// "Right" goes down and "right" lets it go.
TEST_F(DesktopTiltTest, HeldKeyEasesToFullInAboutAThirdOfASecondAndBack) {
  tilt.onKey("Right", true);
  run(0.15);
  EXPECT_NEAR(tilt.tilt(), 0.5, 1e-9);
  run(0.15);
  EXPECT_NEAR(tilt.tilt(), 1.0, 1e-9);
  run(1.0);
  EXPECT_DOUBLE_EQ(tilt.tilt(), 1.0) << "never beyond full";
  tilt.onKey("right", false);
  run(0.3);
  EXPECT_NEAR(tilt.tilt(), 0.0, 1e-9);
  tilt.onKey("A", true);
  run(0.3);
  EXPECT_NEAR(tilt.tilt(), -1.0, 1e-9);
  // With A still held at -1, D moves the goal to the middle, and 0.3 s is just enough to ease back
  // from -1 to 0.
  tilt.onKey("D", true);
  run(0.3);
  EXPECT_NEAR(tilt.tilt(), 0.0, 1e-9) << "both sides held cancel out";
}

TEST_F(DesktopTiltTest, UnrelatedKeysChangeNothing) {
  tilt.onKey("Space", true);
  tilt.onKey("Up", true);
  run(0.5);
  EXPECT_EQ(tilt.tilt(), 0);
}

TEST_F(DesktopTiltTest, MouseAndStickSteerDirectlyAndTheLastUsedWins) {
  DesktopTilt::Controls mouse;
  mouse.mouseSteers = true;
  // Assigned to the fixture's member because run updates that one.
  tilt = DesktopTilt(mouse);
  // The pointer's place across the window, 0 to 1, is mapped to -1 to 1: 0.75 gives 2 * 0.75 - 1 =
  // 0.5. The -3 below is held to 0 first and so gives -1.
  tilt.onMouseX(0.75);
  run(1.0 / 60);
  EXPECT_DOUBLE_EQ(tilt.tilt(), 0.5);
  tilt.onMouseX(-3);
  run(1.0 / 60);
  EXPECT_DOUBLE_EQ(tilt.tilt(), -1.0) << "outside the window counts as its edge";
  tilt.onStick(0.1);
  run(1.0 / 60);
  EXPECT_DOUBLE_EQ(tilt.tilt(), -1.0) << "a resting stick does not take over";
  tilt.onStick(1.0);
  run(1.0 / 60);
  EXPECT_DOUBLE_EQ(tilt.tilt(), 1.0);
  // The tilt is at 1.0 here. The first 0.3 s covers one unit and reaches 0, the second reaches -1,
  // with no jump when the keys take over.
  tilt.onKey("Left", true);
  run(0.3);
  EXPECT_NEAR(tilt.tilt(), 0.0, 1e-9) << "keys ease on from where the stick left the tilt";
  run(0.3);
  EXPECT_NEAR(tilt.tilt(), -1.0, 1e-9);
}

TEST_F(DesktopTiltTest, TheMouseSteersOnlyWhenThePlayerAsks) {
  tilt.onKey("Right", true);
  run(0.3);
  tilt.onMouseX(0.0);
  run(0.1);
  EXPECT_DOUBLE_EQ(tilt.tilt(), 1.0) << "the pointer is no steering by default";
}

// Settings the player can change, each against the default controls.
TEST_F(DesktopTiltTest, PlayerSetControls) {
  struct Case {
    const char* what;
    std::function<void(DesktopTilt::Controls&)> set;
    std::function<void(DesktopTilt&)> input;
    double seconds, expected;
  } cases[] = {
      {"rebound key", [](auto& c) { c.right = {"L"}; }, [](auto& t) { t.onKey("l", true); }, 0.3, 1.0},
      {"unbound default", [](auto& c) { c.right = {"L"}; }, [](auto& t) { t.onKey("Right", true); }, 0.3, 0.0},
      {"half sensitivity", [](auto& c) { c.sensitivity = 0.5; }, [](auto& t) { t.onKey("Right", true); }, 0.3, 0.5},
      {"sensitivity caps at full", [](auto& c) { c.sensitivity = 3; }, [](auto& t) { t.onStick(0.5); }, 0.1, 1.0},
      {"inverted", [](auto& c) { c.invert = true; }, [](auto& t) { t.onKey("Left", true); }, 0.3, 1.0},
      {"slow ease", [](auto& c) { c.easeSeconds = 0.6; }, [](auto& t) { t.onKey("Right", true); }, 0.3, 0.5},
      {"no ease", [](auto& c) { c.easeSeconds = 0; }, [](auto& t) { t.onKey("Left", true); }, 1.0 / 60, -1.0},
      {"wide dead zone", [](auto& c) { c.deadZone = 0.5; }, [](auto& t) { t.onStick(0.4); }, 0.1, 0.0},
      {"dead zone rescales", [](auto& c) { c.deadZone = 0.5; }, [](auto& t) { t.onStick(0.75); }, 0.1, 0.5},
  };
  // A new object for each row keeps held keys and tilt from leaking into the next. In the last row
  // the stick's range beyond the dead zone is stretched to the full one: (0.75 - 0.5) / (1 - 0.5)
  // = 0.5.
  for (const auto& c : cases) {
    DesktopTilt::Controls controls;
    c.set(controls);
    DesktopTilt t(controls);
    c.input(t);
    t.update(c.seconds);
    EXPECT_NEAR(t.tilt(), c.expected, 1e-9) << c.what;
  }
}

TEST_F(DesktopTiltTest, QuietWhileAScriptFeedsReadingsUntilThePlayerSteers) {
  tilt.yieldToOtherReadings();
  run(0.5);
  EXPECT_TRUE(readings.empty());
  tilt.onKey("Up", true);
  run(0.1);
  EXPECT_TRUE(readings.empty()) << "an unbound key is not steering";
  tilt.onKey("Left", true);
  run(0.1);
  // Exactly the 0.1 s since the key went down, at 60 a second. The 0.6 s of silence before it is
  // not made up for.
  EXPECT_EQ(readings.size(), 6u);
}

TEST_F(DesktopTiltTest, SilentAwayFromTheDesktop) {
  engine::setTargetPlatform(TargetPlatform::Android);
  tilt.onKey("Right", true);
  run(0.5);
  EXPECT_TRUE(readings.empty());
}

// The game reads Android values as they are and other platforms as angles that are +-180 when
// level; full tilt must ask it for its largest turn (a value of 50 / 1.5 either way).
TEST(DesktopTiltFormat, ReadingsInTheTargetPlatformsFormat) {
  struct Case {
    double tilt;
    TargetPlatform platform;
    double reading;
  } cases[] = {
      {0, TargetPlatform::Android, 0},
      {1, TargetPlatform::Android, -50.0 / 1.5},
      {-1, TargetPlatform::Android, 50.0 / 1.5},
      {0, TargetPlatform::IPhone, -180},
      {1, TargetPlatform::IPhone, 180 - 50.0 / 1.5 / 0.7},
      {-1, TargetPlatform::Desktop, -(180 - 50.0 / 1.5 / 0.7)},
      {5, TargetPlatform::Android, -50.0 / 1.5},
  };
  // Full tilt is 50 / 1.5 = 33.33 on Android with the sign turned round, and 180 - 33.33 / 0.7 =
  // 132.38 in the angle format. A tilt of 5 is held to 1 and reads the same as full tilt.
  for (const auto& c : cases) {
    auto s = DesktopTilt::sampleFor(c.tilt, c.platform);
    EXPECT_EQ(s.values[0], 1);
    EXPECT_NEAR(s.values[3], c.reading, 1e-9) << "tilt " << c.tilt << " on " << engine::targetPlatformName(c.platform);
  }
}

// Two seconds would be 120 readings at the normal rate, so the cap on readings and the uncapped
// easing show up separately.
TEST_F(DesktopTiltTest, LongStallCatchesUpOnlyAFewReadings) {
  tilt.onKey("Right", true);
  run(2.0);
  EXPECT_EQ(readings.size(), static_cast<std::size_t>(DesktopTilt::kMaxCatchUp));
  EXPECT_DOUBLE_EQ(tilt.tilt(), 1.0) << "the easing still counts the whole stall";
}
}  // namespace
