#pragma once
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "boot/GameBoot.h"
#include "engine/app/Director.h"
#include "engine/app/Scene.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/NodeSearch.h"
#include "engine/core/Trace.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/TargetPlatform.h"
#include "main.h"

// Boots the whole game headless on the fixed 1/60 s clock, with a fresh data folder, and lets a
// test step time, tap, and read the trace.
class GameHarness {
 public:
  static constexpr double kEpoch = GameBoot::kEpoch;

  explicit GameHarness(const std::string& name = "game", bool boot = true) {
    dataDir_ = std::filesystem::temp_directory_path() / ("updraft-test-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir_);
    std::filesystem::create_directories(dataDir_);
    engine::Trace::setSink([this](const nlohmann::json& r) { trace.push_back(r); });
    GameBoot::Options options;
    options.dataDir = dataDir_.string();
    options.resDir = UPDRAFT_TEST_RES_DIR;
    options.epoch = kEpoch;
    boot_ = std::make_unique<GameBoot>(std::move(options));
    if (boot) start();
  }

  ~GameHarness() {
    boot_.reset();
    engine::Trace::setSink(nullptr);
    engine::setTargetPlatform(engine::TargetPlatform::Desktop);
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }

  void start(const StartOptions& options = {}) { boot_->start(options); }
  void stop() { boot_->stop(); }
  // A fresh launch on the same data folder.
  void restart(const StartOptions& options = {}) {
    stop();
    start(options);
  }

  void step(int frames = 1) { boot_->step(frames); }
  void advance(double seconds) { step(static_cast<int>(seconds * 60 + 0.5)); }
  void tap(float x, float y) { boot_->tap({x, y}); }

  // Taps the centre of the front-most visible node showing `picture`, as the driver's
  // "tap-picture" does; false when no visible node shows it.
  bool tapPicture(const std::string& picture) {
    auto scene = director().getRunningScene();
    engine::Node* node = scene ? engine::findFrontmostShowing(*scene, picture) : nullptr;
    if (!node) return false;
    auto box = node->getWorldBoundingBox();
    tap(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
    return true;
  }

  std::vector<nlohmann::json> traceOf(const std::string& kind) const {
    std::vector<nlohmann::json> out;
    for (auto& r : trace)
      if (r.value("kind", "") == kind) out.push_back(r);
    return out;
  }
  std::vector<std::string> eventNames() const {
    std::vector<std::string> out;
    for (auto& r : traceOf("event")) out.push_back(r["name"]);
    return out;
  }

  engine::Director& director() { return boot_->director(); }
  const std::filesystem::path& dataDir() const { return dataDir_; }
  std::vector<nlohmann::json> trace;

 private:
  std::filesystem::path dataDir_;
  std::unique_ptr<GameBoot> boot_;
};
