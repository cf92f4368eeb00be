// Twenty virtual minutes of a run with random steering and a shield that never ends: the course
// must keep growing past the table's last row and the scene must stay bounded.
#include <functional>
#include <random>

#include "../course/RunPartsFixture.h"
#include "app/core/ExtraConfig.h"
#include "app/views/game/GameDeath.h"
#include "engine/platform/DesktopTilt.h"

namespace {
// Counts the node itself and its whole subtree, so a leaf gives 1.
std::size_t countNodes(const engine::Node& node) {
  std::size_t n = 1;
  for (const auto& child : node.getChildren()) n += countNodes(*child);
  return n;
}

using SoakTest = RunPartsFixture;

TEST_F(SoakTest, TwentyMinutesWithTheShieldOnNeverStallAndStayBounded) {
  auto l = layer();
  // The fixed seed repeats the same steering on each run of a given build, so a failure can be
  // replayed.
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> anyTilt(-1, 1);
  double tilt = 0;
  std::size_t mostNodes = 0, mostCourseObjects = 0;
  double distanceAMinuteAgo = 0;
  int relives = 0;
  for (int frame = 1; frame <= 20 * 60 * 60; ++frame) {
    // A new tilt is drawn twice a second and held for 30 frames in between, which gives the plane
    // time to turn.
    if (frame % 30 == 0) tilt = anyTilt(gen);
    engine::Accelerometer::push(engine::DesktopTilt::sampleFor(tilt, engine::getTargetPlatform()));
    RunTestView(*l).state().noEnemy = true;  // the test's everlasting shield; connectors still destroy
    harness.step();
    // The relive waits until the timer that leads to the result has gone, so the death sequence is
    // not cut into halfway.
    if (l->state().planeDestroyed && !l->isScheduled(GameDeath::schedulePopGameResult)) {
      l->reliverFormGame();
      ++relives;
    }
    // Walking the whole tree is costly, so the sizes are sampled once in 600 frames, or 10 s. A
    // peak between two samples goes unseen.
    if (frame % 600 == 0) {
      mostNodes = std::max(mostNodes, countNodes(*l));
      mostCourseObjects = std::max(mostCourseObjects, l->world().objects().size());
    }
    // Straight flight at a base speed of 14.4 adds 14.4 * 60 * 0.01 = 8.64 a second, about 518 a
    // minute. Asking for 100 leaves room for turns and deaths but still catches a stalled course.
    if (frame % 3600 == 0) {
      EXPECT_GT(l->state().flyCount, distanceAMinuteAgo + 100) << "minute " << frame / 3600;
      distanceAMinuteAgo = l->state().flyCount;
    }
  }
  const int rows = static_cast<int>(extraConfig->TrajectoryConfig().size());
  EXPECT_GT(l->state().trajectoryNum, rows) << "the course went on past the table";
  EXPECT_LT(mostCourseObjects, 400u);
  EXPECT_LT(mostNodes, 8000u);
  RecordProperty("segments", l->state().trajectoryNum);
  RecordProperty("relives", relives);
  RecordProperty("most_nodes", static_cast<int>(mostNodes));
  std::printf("segments %d, relives %d, most nodes %zu, most course objects %zu, distance %.0f m\n",
              l->state().trajectoryNum, relives, mostNodes, mostCourseObjects, l->state().flyCount);
}
}  // namespace
