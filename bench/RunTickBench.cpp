// The cost of one frame of a run: the movement tick, the other run timers, actions and the
// physics step, headless, with the player steering at random and relived after every crash.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "app/Globals.h"
#include "app/mediator/GameMediator.h"
#include "app/views/AppView.h"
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

// A whole game, headless on the fixed clock, started straight in a run.
class HeadlessRun {
 public:
  HeadlessRun() {
    dir_ = std::filesystem::temp_directory_path() / ("updraft-bench-run-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    engine::Clock::useVirtual(1'700'000'000);
    engine::FileUtils::setDataDir(dir_.string());
    engine::FileUtils::setResourceRoot(UPDRAFT_DEFAULT_RES_DIR);
    gameSettings().server = "none";
    director_ = std::make_unique<engine::Director>(std::make_unique<engine::HeadlessRenderer>());
    director_->setFrameSize(750, 1334);
    startGame({"kSceneGame"});
    for (int i = 0; i < 4; ++i) director_->mainLoop(kFrame);
  }
  ~HeadlessRun() {
    shutdownGame();
    director_.reset();
    engine::Accelerometer::reset();
    engine::Clock::useWall();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  void frame() { director_->mainLoop(kFrame); }
  std::shared_ptr<GameLayer> layer() const {
    auto mediator = std::dynamic_pointer_cast<GameMediator>(appView->getMediator("GameMediator"));
    return mediator ? mediator->getGameLayer() : nullptr;
  }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<engine::Director> director_;
};

void BM_RunTick(benchmark::State& state) {
  HeadlessRun run;
  auto layer = run.layer();
  if (!layer) {
    state.SkipWithError("the run scene did not come up");
    return;
  }
  std::mt19937 gen(42);
  std::uniform_real_distribution<double> anyTilt(-1, 1);
  std::vector<double> frameSeconds;
  frameSeconds.reserve(static_cast<std::size_t>(state.max_iterations));
  double tilt = 0, liveObjects = 0;
  long long frames = 0;
  for (auto _ : state) {
    // A new hand position every half second, read 60 times a second as a phone would send it.
    if (frames % 30 == 0) tilt = anyTilt(gen);
    // A crash ends in a relive, as after a watched video, so the run keeps flying.
    if (!layer->isScheduled(GameLayer::scheduleMove)) layer->reliverFormGame();
    engine::Accelerometer::push(engine::DesktopTilt::sampleFor(tilt, engine::getTargetPlatform()));
    auto start = std::chrono::steady_clock::now();
    run.frame();
    auto end = std::chrono::steady_clock::now();
    double seconds = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(seconds);
    frameSeconds.push_back(seconds);
    liveObjects += static_cast<double>(layer->trapContainer.size());
    ++frames;
  }
  std::sort(frameSeconds.begin(), frameSeconds.end());
  state.counters["median_ms"] = frameSeconds.empty() ? 0 : frameSeconds[frameSeconds.size() / 2] * 1e3;
  state.counters["live_course_objects"] = frames ? liveObjects / static_cast<double>(frames) : 0;
  state.counters["distance_m"] = layer->currFlyCount;
}
BENCHMARK(BM_RunTick)->Iterations(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);
}  // namespace
