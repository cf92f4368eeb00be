/*
 * Pauses a live run through GamePause and compares what the run holds before and after. A pause
 * can come from the window going away or from the player, and the tests keep the two apart: just
 * the player's shows an overlay, and just its button ends it. Music is followed through the
 * harness's sound trace, so tests clear the trace before the step they watch.
 */
#include "app/core/GamePause.h"

#include "RunFixture.h"
#include "engine/core/Clock.h"
#include "engine/core/NodeSearch.h"

#include <ostream>

namespace {

// What a paused run must keep: how far it flew, the plane's heading and place, the clock.
struct RunState {
  double flown;
  float rotation, x, y;
  double clock;
  // Exact comparison of doubles is meant: a held run must not move by even a rounding error.
  bool operator==(const RunState&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const RunState& s) {
    return out << "flown " << s.flown << ", rotation " << s.rotation << ", at " << s.x << "," << s.y << ", clock "
               << std::fixed << s.clock;
  }
};

class PauseTest : public RunFixture {
 protected:
  PauseTest() { harness.advance(4); }  // past the countdown, flying
  RunState state() const {
    return {layer()->state().flyCount, plane()->getRotation(), plane()->getPositionX(), plane()->getPositionY(),
            engine::Clock::now()};
  }
  // Picks the music channel's operations out of the sound trace, in the order they were logged
  // since the last clear.
  std::vector<std::string> musicOps() const {
    std::vector<std::string> ops;
    for (const auto& s : harness.traceOf("sound"))
      if (s["channel"] == "music") ops.push_back(s["op"]);
    return ops;
  }
  // Declared before pause, whose callback writes to it.
  bool quitAsked = false;
  GamePause pause{[this] { quitAsked = true; }};
};

TEST_F(PauseTest, WindowAwayHoldsTheRunAndItGoesOnWhereItWas) {
  pause.windowAway();
  harness.step(1);  // the frame already under way when the window went
  const RunState held = state();
  harness.advance(5);
  EXPECT_EQ(state(), held);
  EXPECT_FALSE(pause.overlayShown()) << "no overlay when the window itself went away";
  harness.trace.clear();
  pause.windowBack();
  EXPECT_EQ(musicOps(), std::vector<std::string>{"resume"});
  harness.advance(1);
  EXPECT_GT(layer()->state().flyCount, held.flown);
}

TEST_F(PauseTest, PlayersPauseShowsTheOverlayUntilResumeIsTapped) {
  harness.trace.clear();
  ASSERT_TRUE(pause.pauseByPlayer());
  EXPECT_EQ(musicOps(), std::vector<std::string>{"pause"});
  // Lets the frame in progress finish, so that the snapshot is taken from a run that already
  // stands still.
  harness.step(1);
  const RunState held = state();
  // The window coming back does not end the player's pause.
  pause.windowAway();
  pause.windowBack();
  harness.advance(3);
  EXPECT_EQ(state(), held);
  ASSERT_TRUE(harness.tapPicture("Pause/btn_resume.png"));
  EXPECT_FALSE(pause.overlayShown());
  EXPECT_FALSE(harness.director().isPaused());
  EXPECT_EQ(musicOps().back(), "resume");
  harness.advance(1);
  EXPECT_GT(layer()->state().flyCount, held.flown);
}

TEST_F(PauseTest, OverlaysQuitButtonQuits) {
  ASSERT_TRUE(pause.pauseByPlayer());
  ASSERT_TRUE(harness.tapPicture("Pause/btn_quit.png"));
  EXPECT_TRUE(quitAsked);
}

// The ordinary frame is measured first as the yardstick; then one main loop pass is handed 5 s,
// 300 times a tick, and may add no more than that same distance within 1 %.
TEST_F(PauseTest, AFiveSecondStallFliesOneOrdinaryFrame) {
  const double before = layer()->state().flyCount;
  harness.step(1);
  const double oneFrame = layer()->state().flyCount - before;
  ASSERT_GT(oneFrame, 0);
  const double beforeStall = layer()->state().flyCount;
  harness.director().mainLoop(5.0f);
  EXPECT_NEAR(layer()->state().flyCount - beforeStall, oneFrame, oneFrame * 0.01);
}

// With no run on screen the request is refused by returning false, and the director keeps running.
TEST(PauseOutsideARun, PlayersPauseKeyMeansNothingOnTheMenus) {
  GameHarness harness("pause-menu");
  harness.advance(1);
  GamePause pause{[] {}};
  EXPECT_FALSE(pause.pauseByPlayer());
  EXPECT_FALSE(harness.director().isPaused());
}
}  // namespace
