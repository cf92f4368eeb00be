#pragma once
#include <string>

// Launch phases for --profile-startup: each printed to stderr with the milliseconds since the
// program was loaded (taken before main runs, once the shared libraries are in).
class StartupProfile {
 public:
  void enable() { on_ = true; }
  bool enabled() const { return on_; }
  void mark(const std::string& phase) const;
  // A scene of the game was set up (its type, as the trace names it); the next frame shows it.
  void sceneSetUp(const std::string& type) {
    mark(type + " set up");
    pendingScene_ = type;
  }
  // After every frame: notes the first frame, and the first frame that shows each new scene.
  void frameDone();

 private:
  bool on_ = false;
  bool firstFrameSeen_ = false;
  std::string pendingScene_;
};
