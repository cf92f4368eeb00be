#pragma once
#include <memory>
#include <string>

#include "DriverOptions.h"
#include "ScriptRunner.h"
#include "boot/GameBoot.h"
#include "engine/app/Window.h"
#include "engine/platform/DesktopTilt.h"

// Runs the game: in a window on wall time, or headless on the fixed 1/60 s clock.
class GameProgram : private engine::WindowListener {
 public:
  explicit GameProgram(DriverOptions options) : options_(std::move(options)) {}
  ~GameProgram() override;
  // Exit code for the process.
  int run();

 private:
  bool setUp(std::string& error);
  bool boot(std::string& error);
  engine::Director& director() { return boot_->director(); }
  void installTrace();
  void frameInput();
  void runScriptLine(const ScriptLine& line);
  void tapPicture(const ScriptLine& line);
  double elapsed() const;

  void onTouch(TouchPhase phase, engine::Vec2 at) override { boot_->touch(phase, at); }
  void onKey(const std::string& name, bool down) override { tilt_.onKey(name, down); }
  void onStick(double value) override { tilt_.onStick(value); }
  void onPointerX(double fraction) override { tilt_.onMouseX(fraction); }
  void onQuit() override { quit_ = true; }

  DriverOptions options_;
  ScriptRunner script_;
  std::unique_ptr<GameBoot> boot_;
  double startTime_ = 0;
  bool quit_ = false;
  bool scriptFailed_ = false;  // a script line could not do what it says
  std::size_t nextShot_ = 0;
  engine::DesktopTilt tilt_;
  double lastInput_ = 0;
};
