// The cost of one frame deep into the course: past the table's last row, where every kind of
// trap, meteors, cannons and pickups are in play, with the shield held on so the plane survives
// the traps and only a connector can end a life (followed by a relive).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <vector>

#include "app/Globals.h"
#include "app/core/ExtraConfig.h"
#include "app/mediator/GameMediator.h"
#include "app/views/AppView.h"
#include "app/views/game/GameDeath.h"
#include "app/views/game/GameLayer.h"
#include "config.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/platform/Accelerometer.h"
#include "engine/platform/DesktopTilt.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/TargetPlatform.h"
#include "engine/render/HeadlessRenderer.h"
#include "main.h"

namespace {
constexpr float kFrame = 1.0f / 60;

void BM_RunCourseInFullSwing(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / ("updraft-bench-course-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  engine::Clock::useVirtual(1'700'000'000);
  engine::FileUtils::setDataDir(dir.string());
  engine::FileUtils::setResourceRoot(UPDRAFT_DEFAULT_RES_DIR);
  gameSettings().server = "none";
  auto director = std::make_unique<engine::Director>(std::make_unique<engine::HeadlessRenderer>());
  director->setFrameSize(750, 1334);
  startGame({"kSceneGame"});
  for (int i = 0; i < 4; ++i) director->mainLoop(kFrame);
  auto mediator = std::dynamic_pointer_cast<GameMediator>(appView->getMediator("GameMediator"));
  auto layer = mediator ? mediator->getGameLayer() : nullptr;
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
    if (layer->death->isDestroyed() && !layer->isScheduled(GameLayer::schedulePopGameResult)) layer->reliverFormGame();
    layer->isNoEnemy = true;
    engine::Accelerometer::push(engine::DesktopTilt::sampleFor(tilt, engine::getTargetPlatform()));
    director->mainLoop(kFrame);
  };
  // Fly on, untimed, until the course runs on its loop.
  const int rows = static_cast<int>(extraConfig->TrajectoryConfig().size());
  while (layer->currTrajectoryNum <= rows && frames < 60LL * 60 * 60) frame();

  std::vector<double> frameSeconds;
  double liveObjects = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    frame();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    frameSeconds.push_back(seconds);
    liveObjects += static_cast<double>(layer->trapContainer.size());
  }
  std::sort(frameSeconds.begin(), frameSeconds.end());
  state.counters["median_ms"] = frameSeconds.empty() ? 0 : frameSeconds[frameSeconds.size() / 2] * 1e3;
  state.counters["p99_ms"] = frameSeconds.empty() ? 0 : frameSeconds[frameSeconds.size() * 99 / 100] * 1e3;
  state.counters["live_course_objects"] = frameSeconds.empty() ? 0 : liveObjects / frameSeconds.size();
  state.counters["segment"] = layer->currTrajectoryNum;

  layer.reset();
  mediator.reset();
  shutdownGame();
  director.reset();
  engine::Accelerometer::reset();
  engine::Clock::useWall();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_RunCourseInFullSwing)->Iterations(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);
}  // namespace
