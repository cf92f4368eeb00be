#pragma once
#include "app/views/game/RunContext.h"

// The plane's destruction when it touches a trap unshielded (the explosion, the run's results to
// the model, every run timer off, and 1 s later the event that lets the run controller offer a
// relive or end the run), and the way back for a relive after a rewarded video.
class GameDeath {
 public:
  // Timers of this part, on the run's layer.
  static constexpr const char* schedulePopGameResult = "schedulePopGameResult";
  static constexpr float kPauseSeconds = 1;
  static constexpr int kVibrateMilliseconds = 500;

  explicit GameDeath(const RunContext& run);

  void destroy();
  // The destroyed plane may fly again; false when it was not destroyed.
  bool relive();

 private:
  void popGameResult();
  void setPlaneBodyEnabled(bool enabled);
  RunContext run_;
};
