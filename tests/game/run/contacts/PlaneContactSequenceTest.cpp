// The contacts the game acts on (the plane's and the magnet field's) over the benchmarks' long
// runs, frame by frame, against the sequence kept in the "plane-contacts" files: a change in the
// physics step that adds, drops or reorders one shows here. UPDRAFT_RECORD_CONTACTS=DIR writes
// the files instead.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "../RunFixture.h"
#include "app/core/ExtraConfig.h"
#include "app/views/game/GameDeath.h"
#include "app/views/game/GameTags.h"
#include "engine/app/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/DesktopTilt.h"

namespace {

struct LongRun {
  const char* name;
  unsigned seed;
  bool shield;  // the course benchmark's everlasting shield, flown up to the table's end first
  int timedFrames;
};

const LongRun kRuns[] = {
    {"tick", 42, false, 10000},
    {"course", 11, true, 10000},
};

// Contacts between two course objects (stars side by side) reach no handler of the game.
constexpr int kActors[] = {GameTags::kAirPlane, GameTags::kMagnetField};

std::string describe(engine::Node* n) {
  std::ostringstream out;
  const auto box = n->getWorldBoundingBox();
  out << n->className() << " tag " << n->getTag() << " '" << n->getName() << "' at " << std::lround(box.origin.x) << ","
      << std::lround(box.origin.y);
  return out.str();
}

class PlaneContactSequenceTest : public RunFixture, public ::testing::WithParamInterface<LongRun> {};

TEST_P(PlaneContactSequenceTest, IsTheSequenceKeptForTheRun) {
  const LongRun& run = GetParam();
  auto l = layer();
  ASSERT_TRUE(l);
  auto* world = harness.director().getRunningScene()->getPhysicsWorld();
  ASSERT_TRUE(world);
  long long frame = 0;
  std::vector<std::string> seen;
  // First of all listeners, so it hears every contact that reaches the game.
  world->addContactListener(
      [&](engine::PhysicsContact& c) {
        const bool acted = std::any_of(std::begin(kActors), std::end(kActors), [&](int tag) {
          return c.nodeA()->getTag() == tag || c.nodeB()->getTag() == tag;
        });
        if (acted)
          seen.push_back("frame " + std::to_string(frame) + ": " + describe(c.nodeA()) + " / " + describe(c.nodeB()));
        return true;
      },
      -1000);

  std::mt19937 gen(run.seed);
  std::uniform_real_distribution<double> anyTilt(-1, 1);
  double tilt = 0;
  auto fly = [&] {
    if (frame % 30 == 0) tilt = anyTilt(gen);
    if (run.shield) {
      if (l->state().planeDestroyed && !l->isScheduled(GameDeath::schedulePopGameResult)) l->reliverFormGame();
      RunTestView(*l).state().noEnemy = true;
    } else if (!l->isScheduled(GameLayer::scheduleMove)) {
      l->reliverFormGame();
    }
    engine::Accelerometer::push(engine::DesktopTilt::sampleFor(tilt, engine::getTargetPlatform()));
    harness.step();
    ++frame;
  };
  if (run.shield) {
    const int rows = static_cast<int>(extraConfig->TrajectoryConfig().size());
    while (l->state().trajectoryNum <= rows && frame < 60LL * 60 * 60) fly();
  }
  for (int i = 0; i < run.timedFrames; ++i) fly();
  ASSERT_GT(seen.size(), 10u) << "the run should meet things";

  const std::string file = std::string("plane-contacts-") + run.name + ".txt";
  if (const char* dir = std::getenv("UPDRAFT_RECORD_CONTACTS")) {
    std::ofstream out(std::string(dir) + "/" + file);
    for (const auto& s : seen) out << s << '\n';
    return;
  }
  std::ifstream in(std::string(UPDRAFT_TEST_SOURCE_DIR) + "/game/run/contacts/" + file);
  ASSERT_TRUE(in) << file;
  std::vector<std::string> expected;
  for (std::string line; std::getline(in, line);) expected.push_back(line);
  for (std::size_t i = 0; i < std::min(expected.size(), seen.size()); ++i)
    ASSERT_EQ(seen[i], expected[i]) << "contact " << i;
  EXPECT_EQ(seen.size(), expected.size());
}

INSTANTIATE_TEST_SUITE_P(BenchmarkRuns, PlaneContactSequenceTest, ::testing::ValuesIn(kRuns),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
