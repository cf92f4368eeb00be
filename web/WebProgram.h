#pragma once
#include <memory>
#include <string>

#include "app/core/GamePause.h"
#include "boot/GameBoot.h"
#include "engine/app/FixedSteps.h"
#include "engine/app/Window.h"
#include "engine/platform/DesktopTilt.h"
#include "engine/platform/WebMotionSensor.h"

// The game in a browser tab: boots once the store's folder is read back from IndexedDB, then the
// browser calls frame() once per display refresh. The page's script learns of progress through
// Module.updraftFirstFrame().
class WebProgram : private engine::WindowListener {
 public:
  // Where the bundle puts the pictures and sounds, and where the store lives.
  static constexpr const char* kResDir = "/res";
  static constexpr const char* kDataDir = "/store";

  void start();
  // Where the front-most showing node with this picture is, in the page's CSS pixels, as JSON
  // {"x","y","w","h"} (top-left corner) with its "rotation" on the screen (degrees clockwise),
  // or "" when none shows it: the browser tests tap there, as the driver's tap-picture does.
  std::string pictureBox(const std::string& picture);
  // Every text the running scene shows now, as a JSON array (what the player can read).
  std::string textsShown();
  // A file of the store's folder, as Base64 ("" when it has none of that name).
  std::string storedFile(const std::string& name) const;
  // The game's clock: seconds of frames run so far.
  double seconds() const;

 private:
  void boot();
  void frame();
  void frameInput();

  void onTouch(TouchPhase phase, engine::Vec2 at) override { boot_->touch(phase, at); }
  void onKey(const std::string& name, bool down) override;
  void onStick(double value) override { tilt_.onStick(value); }
  void onPointerX(double) override {}
  void onFocus(bool present) override;
  void onQuit() override {}

  std::unique_ptr<GameBoot> boot_;
  engine::DesktopTilt tilt_;
  std::unique_ptr<engine::WebMotionSensor> sensor_;
  GamePause pause_{[] { reloadPage(); }};
  engine::FixedSteps steps_;
  double lastFrame_ = 0;
  double lastInput_ = 0;
  bool firstFrameShown_ = false;

  // The pause overlay's quit: a page cannot close itself, so it starts over.
  static void reloadPage();
};
