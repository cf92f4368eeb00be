#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Geometry.h"

namespace engine {

class Director;

// What a window hears from its player; points are in design units, origin bottom left.
class WindowListener {
 public:
  enum class TouchPhase { Began, Moved, Ended };
  virtual ~WindowListener() = default;
  virtual void onTouch(TouchPhase phase, Vec2 at) = 0;
  // Key names as the window system gives them ("Left", "Escape", ...); Return with Alt held
  // is "Alt+Return", Tab with Shift "Shift+Tab". The game pad's buttons come here too, as
  // "Pad A", "Pad Start" and "Pad Up" / "Pad Down" / "Pad Left" / "Pad Right".
  virtual void onKey(const std::string& name, bool down) = 0;
  // A game pad's left stick, -1 full left to 1 full right.
  virtual void onStick(double value) = 0;
  // The pointer's horizontal place while no button is held, 0 at the picture's left edge to 1
  // at its right edge.
  virtual void onPointerX(double fraction) = 0;
  // The window lost the player (focus gone, minimised, sent to the background) or got them back.
  virtual void onFocus(bool present) = 0;
  virtual void onQuit() = 0;
};

// Where a window sits on the desktop, in screen points, and whether it fills the screen; the
// place and size are the windowed ones even while it is fullscreen.
struct WindowPlacement {
  int x = 0, y = 0, width = 0, height = 0;
  bool fullscreen = false;
};

// Where the game runs: a window on the screen, an offscreen one for screenshots, or none at all.
class Window {
 public:
  virtual ~Window() = default;
  // A director drawing into this window, sized to it. Called once.
  virtual std::unique_ptr<Director> createDirector() = 0;
  // Hands the input that arrived since the last call to the listener; a resize reaches the director.
  virtual void pollEvents(Director& director, WindowListener& listener) = 0;
  // Between a window and the whole screen; a window without a screen stays as it is.
  virtual void toggleFullscreen() {}
  // Where the window is now; nothing for a window the player never sees.
  virtual std::optional<WindowPlacement> placement() const { return std::nullopt; }
};

}  // namespace engine
