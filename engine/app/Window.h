#pragma once
#include <memory>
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
  // is "Alt+Return".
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
};

}  // namespace engine
