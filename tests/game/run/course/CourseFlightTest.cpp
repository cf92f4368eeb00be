// Flies the course far past the table's first pass, with a pilot that steers for the channel's
// middle and a shield that never ends, on several clock epochs (each epoch seeds its own course).
// No free trap may enter while a gift dash holds the controls, and on every pass of the table
// each group that did not wait for a dash must drop in near its own segment: the later passes as
// fair as the first. Each group's lag behind its segment is reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <vector>

#include "app/Globals.h"
#include "app/core/ExtraConfig.h"
#include "app/mediator/GameMediator.h"
#include "app/views/AppView.h"
#include "app/views/game/GameAirPlane.h"
#include "app/views/game/GameCourse.h"
#include "app/views/game/GameDeath.h"
#include "app/views/game/GameLayer.h"
#include "app/views/game/GameTags.h"
#include "app/views/game/GameTrap.h"
#include "app/views/game/RunTestView.h"
#include "config/Trajectory.h"
#include "engine/core/Clock.h"
#include "engine/core/Trace.h"
#include "engine/platform/Accelerometer.h"
#include "engine/platform/DesktopTilt.h"
#include "support/GameHarness.h"

namespace {
constexpr int kSegments = 210;
constexpr int kFirstPass = 100;  // the table's rows, before the loop repeats
constexpr int kMostFrames = 60 * 60 * 60;
constexpr double kPlaneTurn = 50;    // the largest turn full tilt asks for, degrees
constexpr float kLookAhead = 400;    // the pilot aims this far above the plane
constexpr double kDropHeight = 0.9;  // free traps drop to 80 to 100 % of the screen's height
constexpr float kClosePass = 200;    // a free trap passes close when its centre comes this near
// Stretches of the table's first pass whose share of close passes is reported, by first row.
constexpr int kStretches[] = {1, 33, 49, 65, 81, kFirstPass + 1};

double degrees(double radians) { return radians * 180 / M_PI; }
double radians(double degrees) { return degrees * M_PI / 180; }

// A free trap since it entered, and the nearest it came to the plane.
struct Watched {
  std::shared_ptr<engine::Node> trap;  // also keeps its address from being reused
  int segment = 0;
  float nearest = 1e9f;
};

// One group of free traps as it entered.
struct Entry {
  int segment = 0;
  double lag = 0;     // metres the plane had flown past the moment its segment came 50 m ahead
  double waited = 0;  // metres flown between falling due (its start at the screen's top) and entering
  int landsIn = 0;    // the segment under the spot where its traps drop to
};

class CourseFlightTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    const double epoch = GameHarness::kEpoch + GetParam() * 1000.0;
    engine::Clock::useVirtual(epoch);
    engine::Trace::setEpoch(epoch);
    harness.start({"kSceneGame"});
    harness.step(4);
    ASSERT_TRUE(layer());
  }
  void TearDown() override { engine::Accelerometer::reset(); }

  std::shared_ptr<GameLayer> layer() const {
    auto mediator = std::dynamic_pointer_cast<GameMediator>(appView->getMediator("GameMediator"));
    return mediator ? mediator->getGameLayer() : nullptr;
  }

  // Where the channel's middle line is at screen height y, from the walls of the segment that
  // spans it; false when no laid segment spans it.
  bool channelMiddleAt(float y, float& x) const {
    auto l = layer();
    for (int k = std::max(1, l->state().checkLine - 1); k <= l->state().trajectoryNum; ++k) {
      auto left = l->world().find(GameTags::wallTag(k, GameTags::WallSide::Left));
      auto right = l->world().find(GameTags::wallTag(k, GameTags::WallSide::Right));
      if (!left || !right) continue;
      const double lean = radians(left->getRotation());
      const double rise = left->getContentSize().height * std::cos(lean);
      if (y < left->getPositionY() || y > left->getPositionY() + rise) continue;
      x = static_cast<float>((left->getPositionX() + right->getPositionX()) / 2 +
                             std::tan(lean) * (y - left->getPositionY()));
      return true;
    }
    return false;
  }

  // Tilts toward the channel's middle a little above the plane.
  void steer() {
    auto plane = layer()->state().plane.lock();
    float target = 0;
    double tilt = 0;
    if (plane && channelMiddleAt(plane->getPositionY() + kLookAhead, target))
      tilt = degrees(std::atan2(target - plane->getPositionX(), kLookAhead)) / kPlaneTurn;
    engine::Accelerometer::push(engine::DesktopTilt::sampleFor(tilt, engine::getTargetPlatform()));
  }

  // Free traps that came onto the layer since the last look, counted to the group entered last.
  int newFreeTraps() {
    int n = 0;
    for (auto& child : layer()->getChildren()) {
      const int tag = child->getTag();
      const bool meteor = tag >= GameTags::kFirstMeteor && tag <= GameTags::kLastMeteor;
      if (!meteor && !std::dynamic_pointer_cast<GameTrap>(child)) continue;
      if (seen_.insert(child.get()).second) {
        watched_.push_back({child, RunTestView(*layer()).course().enteredTrapGroup()});
        ++n;
      }
    }
    return n;
  }
  // How near each free trap still on the layer is to the plane.
  void watchFreeTraps() {
    auto plane = layer()->state().plane.lock();
    if (!plane) return;
    for (std::size_t i = firstOnLayer_; i < watched_.size(); ++i) {
      Watched& w = watched_[i];
      if (w.trap->getParent() != layer().get()) continue;
      w.nearest = std::min(w.nearest, (w.trap->getPosition() - plane->getPosition()).length());
    }
    while (firstOnLayer_ < watched_.size() && watched_[firstOnLayer_].trap->getParent() != layer().get())
      ++firstOnLayer_;
  }
  void reportClosePasses() const {
    for (std::size_t s = 0; s + 1 < std::size(kStretches); ++s) {
      int traps = 0, close = 0;
      for (const Watched& w : watched_) {
        const int row = RunTestView(*layer()).course().rowOfSegment(w.segment).id;
        if (w.segment > kFirstPass || row < kStretches[s] || row >= kStretches[s + 1]) continue;
        ++traps;
        if (w.nearest < kClosePass) ++close;
      }
      const int rows = kStretches[s + 1] - kStretches[s];
      std::printf("rows %d-%d: %d free traps, %d close passes (%.0f %% of them, %.2f a row)\n", kStretches[s],
                  kStretches[s + 1] - 1, traps, close, traps ? 100.0 * close / traps : 0.0, double(close) / rows);
    }
  }

  Entry entryOf(int segment) const {
    auto l = layer();
    const double reach = l->state().flyCount + GameCourse::kLayAheadMetres;
    const double start = l->state().laidSegments.at(segment).verticalDistance * RunState::pixelToMeter;
    const double drop = l->state().flyCount + kDropHeight * l->getScreenHeight() * RunState::pixelToMeter;
    int landsIn = 1;
    for (const auto& [k, laid] : l->state().laidSegments)
      if (laid.verticalDistance * RunState::pixelToMeter <= drop) landsIn = k;
    const double due = start - l->getScreenHeight() * RunState::pixelToMeter;
    return {segment, reach - start, l->state().flyCount - due, landsIn};
  }

  GameHarness harness{"flight", false};
  std::set<const engine::Node*> seen_;
  std::vector<Watched> watched_;
  std::size_t firstOnLayer_ = 0;
};

TEST_P(CourseFlightTest, NoFreeTrapEntersDuringADashAndEachGroupDropsNearItsSegment) {
  auto l = layer();
  ASSERT_EQ(static_cast<int>(extraConfig->TrajectoryConfig().size()), kFirstPass);
  std::vector<Entry> entries;
  int relives = 0, dashFrames = 0;
  // The movement tick runs before the frame's contacts, so it sees the controls as the last
  // frame left them.
  bool heldBeforeTick = false;
  int frame = 0;
  for (; frame < kMostFrames && RunTestView(*l).course().enteredTrapGroup() < kSegments; ++frame) {
    steer();
    RunTestView(*l).state().noEnemy = true;  // the test's everlasting shield; connectors still destroy
    const int enteredBefore = RunTestView(*l).course().enteredTrapGroup();
    harness.step();
    const int traps = newFreeTraps();
    watchFreeTraps();
    for (int k = enteredBefore + 1; k <= RunTestView(*l).course().enteredTrapGroup(); ++k)
      entries.push_back(entryOf(k));
    EXPECT_FALSE(heldBeforeTick && traps > 0) << traps << " free traps entered during a dash, segment "
                                              << RunTestView(*l).course().enteredTrapGroup() << ", frame " << frame;
    heldBeforeTick = l->controlsHeld();
    if (heldBeforeTick) ++dashFrames;
    if (l->state().planeDestroyed && !l->isScheduled(GameDeath::schedulePopGameResult)) {
      l->reliverFormGame();
      heldBeforeTick = l->controlsHeld();
      ++relives;
    }
  }
  ASSERT_GE(RunTestView(*l).course().enteredTrapGroup(), kSegments)
      << "the flight stalled at segment " << l->state().trajectoryNum;
  EXPECT_GT(dashFrames, 0) << "the flight met gift dashes";

  int waitedGroups = 0;
  double worstFirstPass = 0;
  std::printf("epoch +%d s: %d segments, %d relives, %.0f m, %.1f virtual minutes\n", GetParam() * 1000,
              l->state().trajectoryNum, relives, l->state().flyCount, frame / 3600.0);
  std::printf("segment row traps lag(m) waited(m) lands-in\n");
  for (const Entry& e : entries) {
    const int traps = RunTestView(*l).course().rowOfSegment(e.segment).obstacle_num;
    if (traps == 0) continue;
    if (e.waited > 1) ++waitedGroups;
    if (e.segment <= kFirstPass) worstFirstPass = std::max(worstFirstPass, e.lag);
    if (e.waited <= 1) {
      EXPECT_LE(std::abs(e.landsIn - e.segment), 1)
          << "segment " << e.segment << " dropped its traps into segment " << e.landsIn << ", " << e.lag << " m behind";
    }
    std::printf("%7d %3d %5d %6.1f %9.1f %8d\n", e.segment, RunTestView(*l).course().rowOfSegment(e.segment).id, traps,
                e.lag, e.waited, e.landsIn);
  }
  std::printf("groups that waited for a dash to end: %d; worst lag in the first pass: %.1f m\n", waitedGroups,
              worstFirstPass);
  reportClosePasses();
  RecordProperty("relives", relives);
  RecordProperty("waited_groups", waitedGroups);
  RecordProperty("worst_first_pass_lag_m", static_cast<int>(worstFirstPass));
}

INSTANTIATE_TEST_SUITE_P(Epochs, CourseFlightTest, ::testing::Values(0, 1, 2, 3));
}  // namespace
