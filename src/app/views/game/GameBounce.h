#pragma once
#include <vector>

#include "app/views/game/GameCourse.h"
#include "app/views/game/RunContext.h"
#include "engine/core/Geometry.h"

class GameAirPlane;

// The bounce off a side wall: for 2 seconds the plane spins about its centre, untouchable by
// traps, while the world slides it from the wall to a lane near the channel's middle that no trap
// blocks for a while ahead; then it points along the segment and steering resumes. Starts when a
// side wall is touched; a gift dash cuts it short.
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
  // How far the world must slide at once to put a plane that overlaps a wall or the step between
  // two channels, or is beyond a wall, on the channel's middle line; 0 for a plane clear of them
  // (for a relive: it would be thrown or destroyed again the moment it came back).
  float shiftClearOfWalls() const;

 private:
  // Where across the channel the bounce ends: the lane nearest the middle that no trap blocks
  // for a while ahead, or the clearest one.
  float chooseLane(const GameCourse::Channel& channel, const GameAirPlane& plane) const;
  std::vector<engine::Rect> trapBoxes() const;
  // How far ahead a lane at x is free of the given trap boxes (infinity when it is).
  static float clearAhead(float lane, engine::Vec2 plane, float halfWidth, float lean,
                          const std::vector<engine::Rect>& traps);
  void finish(float wallRotation);
  void restorePlane(float rotation);
  void setFlying(bool flying);

  RunContext run_;
  // The world's sideways total at which the plane is on the chosen lane.
  double laneMoveX_ = 0;
  bool keepLane_ = false;
};
