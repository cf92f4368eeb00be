#pragma once
// A whole game, headless on the fixed clock, started straight in a run; and the frame-time
// figures the run benchmarks report.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/mediator/GameMediator.h"
#include "app/views/AppView.h"
#include "app/views/game/GameLayer.h"
#include "GameSettings.h"
#include "engine/core/Clock.h"
#include "engine/app/Director.h"
#include "engine/platform/Accelerometer.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/HeadlessRenderer.h"
#include "main.h"

class HeadlessRun {
 public:
  static constexpr float kFrame = 1.0f / 60;

  explicit HeadlessRun(const std::string& name) {
    dir_ = std::filesystem::temp_directory_path() / ("updraft-bench-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    engine::Clock::useVirtual(1'700'000'000);
    engine::FileUtils::setDataDir(dir_.string());
    engine::FileUtils::setResourceRoot(UPDRAFT_DEFAULT_RES_DIR);
    gameSettings().server = "none";
    director_ = std::make_unique<engine::Director>(std::make_unique<engine::HeadlessRenderer>());
    director_->setFrameSize(750, 1334);
    startGame({"kSceneGame"});
    for (int i = 0; i < 4; ++i) frame();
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

// Median and 99th percentile of the timed frames, and the live course objects per frame.
inline void reportFrameTimes(benchmark::State& state, std::vector<double> frameSeconds, double liveObjectsSum) {
  std::sort(frameSeconds.begin(), frameSeconds.end());
  const auto n = frameSeconds.size();
  state.counters["median_ms"] = n ? frameSeconds[n / 2] * 1e3 : 0;
  state.counters["p99_ms"] = n ? frameSeconds[n * 99 / 100] * 1e3 : 0;
  state.counters["live_course_objects"] = n ? liveObjectsSum / static_cast<double>(n) : 0;
}
