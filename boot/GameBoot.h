#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/app/Window.h"
#include "engine/core/EventDispatcher.h"
#include "main.h"

namespace engine {
class Director;
}

// Boots the whole game on a window (headless unless told otherwise): the clock, the data and
// picture folders, the director, then the game itself. The driver, the tests and the benchmarks
// all start the game through this one door.
class GameBoot {
 public:
  static constexpr double kEpoch = 1'700'000'000;
  static constexpr float kFrame = 1.0f / 60;

  struct Options {
    std::string dataDir;  // empty keeps the current one
    std::string resDir;
    // Where the virtual clock starts; none runs on wall time.
    std::optional<double> epoch = kEpoch;
    // Null boots headless on the design frame.
    std::unique_ptr<engine::Window> window;
    // Every notification also goes to the trace as an "event" record.
    bool traceEvents = true;
  };

  explicit GameBoot(Options options);
  ~GameBoot();
  GameBoot(const GameBoot&) = delete;
  GameBoot& operator=(const GameBoot&) = delete;

  void start(const StartOptions& options = {});
  void stop();
  // Frames of the fixed 1/60 s step.
  void step(int frames = 1);
  // A finger on the running scene; a touch that moves remembers where it was last.
  void touch(engine::WindowListener::TouchPhase phase, engine::Vec2 at);
  void tap(engine::Vec2 at);

  engine::Director& director() { return *director_; }
  engine::Window& window() { return *window_; }

 private:
  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<engine::Director> director_;
  engine::Touch touch_;
};
