#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DriverOptions.h"
#include "ScriptRunner.h"
#include "StartupProfile.h"
#include "app/core/GamePause.h"
#include "app/views/game/RunReplay.h"
#include "boot/GameBoot.h"
#include "engine/app/ButtonFocus.h"
#include "engine/app/Window.h"
#include "engine/platform/DesktopTilt.h"

// Runs the game: in a window, its fixed 1/60 s steps paced by the wall clock, or headless on
// the fixed clock as fast as it goes; or flies a recorded run again in either.
class GameProgram : private engine::WindowListener {
 public:
  // Exit codes.
  static constexpr int kMissingResources = 1;
  static constexpr int kScriptFailed = 1;
  static constexpr int kNoWindow = 1;
  static constexpr int kBadSetting = 2;
  // setUp's answer when the launch has already done all it was asked (--reset-progress).
  static constexpr int kDone = -1;
  static constexpr int kReplayDiffers = 3;

  explicit GameProgram(DriverOptions options) : options_(std::move(options)) {
    if (options_.profileStartup) profile_.enable();
  }
  ~GameProgram() override;
  // Exit code for the process.
  int run();

 private:
  // 0, or the exit code with the reason in error; nothing has opened a window when it fails.
  int setUp(std::string& error);
  int loadSettings(std::string& error);
  std::vector<std::string> settingsFiles() const;
  int resetProgress();
  static std::string windowFile();
  void rememberWindow();
  int loadReplay(std::string& error);
  int replayVerdict();
  void runOnWallTime();
  bool boot(const std::string& resDir, std::string& error);
  engine::Director& director() { return boot_->director(); }
  void installTrace();
  void logWhereThingsAre() const;
  void frameInput();
  void runScriptLine(const ScriptLine& line);
  // A native callback, as the phone's side would call it.
  void scriptNative(const ScriptLine& line);
  void scriptKey(const ScriptLine& line);
  void tapPicture(const ScriptLine& line);
  void frame(float dt);
  double elapsed() const;
  bool isPauseKey(const std::string& name) const;
  void pressPause();
  // Keys and pad buttons that move or press the button focus.
  void focusKey(const std::string& name, bool down);
  bool runIsFlying();

  void onTouch(TouchPhase phase, engine::Vec2 at) override;
  void onKey(const std::string& name, bool down) override;
  void onStick(double value) override { tilt_.onStick(value); }
  void onPointerX(double fraction) override { tilt_.onMouseX(fraction); }
  void onFocus(bool present) override;
  void onQuit() override { quitGame(); }
  // Ends the program: the pause overlay's quit, the window's close button. A run under way
  // commits its result first.
  void quitGame();
  void deliverLastCommit();

  DriverOptions options_;
  ScriptRunner script_;
  std::unique_ptr<GameBoot> boot_;
  StartupProfile profile_;
  bool quit_ = false;
  bool scriptFailed_ = false;  // a script line could not do what it says
  std::size_t nextShot_ = 0;
  engine::DesktopTilt tilt_;
  std::unique_ptr<engine::ButtonFocus> focus_;
  double lastInput_ = 0;
  GamePause pause_{[this] { quitGame(); }};
  std::unique_ptr<RunReplay> replay_;
  std::filesystem::path replayData_;  // a replay's throwaway data folder
};
