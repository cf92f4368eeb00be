// The cost of one frame deep into the course: past the table's last row, where every kind of
// trap, meteors, cannons and pickups are in play, with the shield held on so the plane survives
// the traps and only a connector can end a life (followed by a relive).
#include <chrono>
#include <random>

#include "HeadlessRun.h"
#include "app/core/ExtraConfig.h"
#include "app/views/game/GameDeath.h"
#include "engine/platform/DesktopTilt.h"
#include "engine/platform/TargetPlatform.h"

namespace {

void BM_RunCourseInFullSwing(benchmark::State& state) {
  HeadlessRun run("course");
  auto layer = run.layer();
  if (!layer) {
    state.SkipWithError("the run scene did not come up");
    return;
  }
  std::mt19937 gen(11);
  std::uniform_real_distribution<double> anyTilt(-1, 1);
  double tilt = 0;
  long long frames = 0;
  auto frame = [&] {
    if (frames++ % 30 == 0) tilt = anyTilt(gen);
    if (layer->state().planeDestroyed && !layer->isScheduled(GameDeath::schedulePopGameResult))
      layer->reliverFormGame();
    RunTestView(*layer).state().noEnemy = true;
    engine::Accelerometer::push(engine::DesktopTilt::sampleFor(tilt, engine::getTargetPlatform()));
    run.frame();
  };
  // Fly on, untimed, until the course runs on its loop.
  const int rows = static_cast<int>(extraConfig->TrajectoryConfig().size());
  while (layer->state().trajectoryNum <= rows && frames < 60LL * 60 * 60) frame();

  std::vector<double> frameSeconds;
  double liveObjects = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    frame();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    frameSeconds.push_back(seconds);
    liveObjects += static_cast<double>(layer->world().objects().size());
  }
  reportFrameTimes(state, std::move(frameSeconds), liveObjects);
  state.counters["segment"] = layer->state().trajectoryNum;
}
BENCHMARK(BM_RunCourseInFullSwing)->Iterations(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);
}  // namespace
