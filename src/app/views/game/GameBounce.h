#pragma once
#include <memory>
#include <vector>

#include "app/views/game/GameCourse.h"
#include "engine/core/Geometry.h"

namespace engine {
class Node;
}
class GameAirPlane;
class GameLayer;

// The bounce off a side wall: for 2 seconds the plane spins about its centre, untouchable by
// traps, while the world slides it half a channel away from the wall; then it points along the
// segment and steering resumes.
class GameBounce {
 public:
  static constexpr float kSeconds = 2;
  static constexpr int kVibrateMilliseconds = 2000;

  explicit GameBounce(GameLayer& layer) : layer_(layer) {}

  // A side wall with this tag was touched.
  void start(int wallTag);
  void reflectByTrajectory(int wallTag);
  // Ends a bounce at once, the plane back on its anchor (for a relive).
  void cancel();
  // A plane that overlaps a wall or the step between two channels, or is beyond a wall, is put
  // on the channel's middle line at once (for a relive: it would be thrown or destroyed again
  // the moment it came back).
  void bringPlaneClearOfWalls();

  bool isFlying() const { return refectFlying; }
  // The world's shift per tick while the plane spins: sideways, away from the wall.
  double flyXSpeed() const { return reflectFlyXSpeed; }
  double flyYSpeed() const { return reflectFlyYSpeed; }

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

  GameLayer& layer_;
  bool refectFlying = false;
  double reflectFlyXSpeed = 0;
  double reflectFlyYSpeed = 0;
  // The world's sideways total at which the plane is on the chosen lane.
  double laneMoveX_ = 0;
  bool keepLane_ = false;
};
