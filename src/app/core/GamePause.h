#pragma once
#include <functional>
#include <memory>

class PauseLayer;

// Holds the game still: the world, its timers and actions, and the sound. Two things pause it:
// the player (during a run, with the pause overlay, until they resume) and the window going away
// (focus lost, minimised, sent to the background: no overlay, and the game goes on when the
// window is back, unless the player had paused it too).
class GamePause {
 public:
  // `quit` ends the game (the overlay's quit button).
  explicit GamePause(std::function<void()> quit);
  ~GamePause();

  // Shows the overlay during a run; false (and nothing happens) anywhere else.
  bool pauseByPlayer();
  void resumeByPlayer();
  bool overlayShown() const;
  void windowAway();
  void windowBack();
  bool isPaused() const { return held_; }

 private:
  void apply();
  std::function<void()> quit_;
  bool byPlayer_ = false;
  bool away_ = false;
  bool held_ = false;
  std::weak_ptr<PauseLayer> overlay_;
};
