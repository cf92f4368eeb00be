#pragma once
// A whole game on the fixed clock, started straight in a run, headless or drawn into a hidden
// window by the software renderer; and the frame-time figures the run benchmarks report.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameSettings.h"
#include "app/Globals.h"
#include "app/mediator/GameMediator.h"
#include "app/views/AppView.h"
#include "app/views/game/GameLayer.h"
#include "app/views/game/RunTestView.h"
#include "boot/GameBoot.h"
#include "engine/app/SdlWindow.h"

class HeadlessRun {
 public:
  static constexpr float kFrame = GameBoot::kFrame;

  // The store goes to `dataDir`, by default a folder in the temporary one.
  explicit HeadlessRun(const std::string& name, bool drawn = false, std::filesystem::path dataDir = {}) {
    dir_ = !dataDir.empty()
               ? std::move(dataDir)
               : std::filesystem::temp_directory_path() / ("updraft-bench-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    gameSettings().server = "none";
    GameBoot::Options options;
    options.dataDir = dir_.string();
    options.resDir = UPDRAFT_DEFAULT_RES_DIR;
    options.traceEvents = false;
    std::string error;
    if (drawn) drawn_ = (options.window = engine::SdlWindow::open(true, 750, 1334, {}, error)) != nullptr;
    boot_ = std::make_unique<GameBoot>(std::move(options));
    boot_->start({"kSceneGame"});
    for (int i = 0; i < 4; ++i) frame();
  }
  ~HeadlessRun() {
    boot_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  bool drawn() const { return drawn_; }
  engine::Director& director() { return boot_->director(); }
  void frame() { boot_->step(); }
  std::shared_ptr<GameLayer> layer() const {
    auto mediator = std::dynamic_pointer_cast<GameMediator>(appView->getMediator("GameMediator"));
    return mediator ? mediator->getGameLayer() : nullptr;
  }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<GameBoot> boot_;
  bool drawn_ = false;
};

// Median, 99th percentile and worst of the timed frames, and the live course objects per frame.
inline void reportFrameTimes(benchmark::State& state, std::vector<double> frameSeconds, double liveObjectsSum) {
  std::sort(frameSeconds.begin(), frameSeconds.end());
  const auto n = frameSeconds.size();
  state.counters["median_ms"] = n ? frameSeconds[n / 2] * 1e3 : 0;
  state.counters["p99_ms"] = n ? frameSeconds[n * 99 / 100] * 1e3 : 0;
  state.counters["worst_ms"] = n ? frameSeconds.back() * 1e3 : 0;
  state.counters["live_course_objects"] = n ? liveObjectsSum / static_cast<double>(n) : 0;
}
