#pragma once
#include <memory>
#include <string>

#include "DriverOptions.h"
#include "ScriptRunner.h"
#include "engine/app/Director.h"
#include "engine/platform/DesktopTilt.h"

struct SDL_Window;
namespace engine {
class Director;
}

// Runs the game: in a window on wall time, or headless on the fixed 1/60 s clock.
class GameProgram {
 public:
  explicit GameProgram(DriverOptions options) : options_(std::move(options)) {}
  ~GameProgram();
  // Exit code for the process.
  int run();

 private:
  bool setUp(std::string& error);
  bool openWindow(bool offscreen, std::string& error);
  void installTrace();
  void frameInput();
  void pollSdlEvents();
  void runScriptLine(const ScriptLine& line);
  void touch(int phase, float x, float y);
  double elapsed() const;

  DriverOptions options_;
  ScriptRunner script_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<engine::Director> director_;
  double startTime_ = 0;
  bool mouseDown_ = false;
  bool quit_ = false;
  std::size_t nextShot_ = 0;
  engine::DesktopTilt tilt_;
  double lastInput_ = 0;
  struct _SDL_GameController* pad_ = nullptr;
};
