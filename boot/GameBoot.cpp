#include "boot/GameBoot.h"

#include <nlohmann/json.hpp>

#include "GameSettings.h"
#include "engine/app/Director.h"
#include "engine/app/HeadlessWindow.h"
#include "engine/app/Scene.h"
#include "engine/core/Clock.h"
#include "engine/core/Trace.h"
#include "engine/platform/Accelerometer.h"
#include "engine/platform/FileUtils.h"

GameBoot::GameBoot(Options options) : window_(std::move(options.window)) {
  if (options.epoch) {
    engine::Clock::useVirtual(*options.epoch);
  }
  engine::Trace::setEpoch(engine::Clock::now());
  if (!options.dataDir.empty()) engine::FileUtils::setDataDir(options.dataDir);
  engine::FileUtils::setResourceRoot(options.resDir);
  if (!window_)
    window_ = std::make_unique<engine::HeadlessWindow>(gameSettings().designWidth, gameSettings().designHeight);
  director_ = window_->createDirector();
  if (options.traceEvents)
    director_->getEventDispatcher().setObserver([](const std::string& name, const nlohmann::json& payload) {
      engine::Trace::emit("event", {{"name", name}, {"payload", payload}});
    });
}

GameBoot::~GameBoot() {
  stop();
  director_.reset();
  window_.reset();
  engine::Accelerometer::reset();
  engine::Clock::useWall();
}

void GameBoot::start(const StartOptions& options) {
  if (!gameIsRunning()) startGame(options);
}

void GameBoot::stop() {
  if (gameIsRunning()) shutdownGame();
}

void GameBoot::step(int frames) {
  for (int i = 0; i < frames; ++i) director_->mainLoop(kFrame);
}

void GameBoot::touch(engine::WindowListener::TouchPhase phase, engine::Vec2 at) {
  using Phase = engine::WindowListener::TouchPhase;
  auto& events = director_->getEventDispatcher();
  touch_.previousLocation = touch_.location;
  touch_.location = at;
  if (phase == Phase::Began) {
    touch_.id = 0;
    touch_.startLocation = touch_.previousLocation = touch_.location;
    events.touchBegan(touch_, director_->getRunningScene().get());
  } else if (phase == Phase::Moved) {
    events.touchMoved(touch_);
  } else {
    events.touchEnded(touch_);
  }
}

void GameBoot::tap(engine::Vec2 at) {
  touch(engine::WindowListener::TouchPhase::Began, at);
  touch(engine::WindowListener::TouchPhase::Ended, at);
}
