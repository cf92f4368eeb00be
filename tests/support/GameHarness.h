#pragma once
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "engine/core/Clock.h"
#include "engine/app/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/NodeSearch.h"
#include "engine/core/Trace.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/TargetPlatform.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/app/Scene.h"
#include "main.h"

// Boots the whole game headless on the fixed 1/60 s clock, with a fresh data folder, and lets a
// test step time, tap, and read the trace.
class GameHarness {
 public:
  static constexpr double kEpoch = 1'700'000'000;

  explicit GameHarness(const std::string& name = "game", bool boot = true) {
    dataDir_ = std::filesystem::temp_directory_path() / ("updraft-test-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir_);
    std::filesystem::create_directories(dataDir_);
    engine::Clock::useVirtual(kEpoch);
    engine::Trace::setEpoch(kEpoch);
    engine::Trace::setSink([this](const nlohmann::json& r) { trace.push_back(r); });
    engine::FileUtils::setDataDir(dataDir_.string());
    engine::FileUtils::setResourceRoot(UPDRAFT_TEST_RES_DIR);
    director_ = std::make_unique<engine::Director>(std::make_unique<engine::HeadlessRenderer>());
    director_->setFrameSize(750, 1334);
    director_->getEventDispatcher().setObserver([](const std::string& name, const nlohmann::json& payload) {
      engine::Trace::emit("event", {{"name", name}, {"payload", payload}});
    });
    if (boot) start();
  }

  ~GameHarness() {
    stop();
    director_.reset();
    engine::Trace::setSink(nullptr);
    engine::Clock::useWall();
    engine::setTargetPlatform(engine::TargetPlatform::Desktop);
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }

  void start(const StartOptions& options = {}) {
    if (!gameIsRunning()) startGame(options);
  }
  void stop() {
    if (gameIsRunning()) shutdownGame();
  }
  // A fresh launch on the same data folder.
  void restart(const StartOptions& options = {}) {
    stop();
    start(options);
  }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) director_->mainLoop(1.0f / 60);
  }
  void advance(double seconds) { step(static_cast<int>(seconds * 60 + 0.5)); }

  void tap(float x, float y) {
    engine::Touch t;
    t.id = 0;
    t.location = t.startLocation = t.previousLocation = {x, y};
    director_->getEventDispatcher().touchBegan(t, director_->getRunningScene().get());
    director_->getEventDispatcher().touchEnded(t);
  }

  // Taps the centre of the front-most visible node showing `picture`, as the driver's
  // "tap-picture" does; false when no visible node shows it.
  bool tapPicture(const std::string& picture) {
    auto scene = director_->getRunningScene();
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

  engine::Director& director() { return *director_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }
  std::vector<nlohmann::json> trace;

 private:
  std::filesystem::path dataDir_;
  std::unique_ptr<engine::Director> director_;
};
