#pragma once
#include "app/views/game/RunContext.h"

// The bounce off a side wall: for 2 seconds the plane spins about its centre, untouchable by
// traps, while the world slides it half a channel away from the wall; then it points along the
// segment and steering resumes. Starts when a side wall is touched; a gift dash cuts it short.
class GameBounce {
 public:
  static constexpr float kSeconds = 2;
  static constexpr int kVibrateMilliseconds = 2000;

  explicit GameBounce(const RunContext& run);

  // A side wall with this tag was touched.
  void start(int wallTag);
  void reflectByTrajectory(int wallTag);
  // Ends a bounce at once, the plane back on its anchor (for a relive).
  void cancel();

 private:
  void finish(float wallRotation);
  void restorePlane(float rotation);
  void setFlying(bool flying);

  RunContext run_;
};
