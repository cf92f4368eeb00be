#pragma once

namespace engine {
struct PhysicsContact;
class Node;
}
class GameLayer;

// Sorts every overlap of the run by the tags of the two touching nodes: stars and pickups are
// collected, check lines count the segments, side walls bounce the plane, and traps destroy it
// unless it is shielded.
class GameContacts {
 public:
  static constexpr int kSideWallBelow = -56000;
  static constexpr int kTrapAbove = -50000;
  static constexpr int kStarFrom = 100000;
  static constexpr int kStarBelow = 200000;
  static constexpr int kSpeedUpAbove = 10000000;
  static constexpr int kMagnetAbove = 20000000;
  static constexpr int kShieldAbove = 30000000;
  static constexpr int kCheckLineAbove = 40000000;

  explicit GameContacts(GameLayer& layer) : layer_(layer) {}

  // True where the engine should go on with the contact (walls, traps, stars, strangers).
  bool onContactBegin(engine::PhysicsContact& contact);

 private:
  bool onPlaneTouch(engine::Node& other);
  void collectStar(engine::Node& star);
  void collectPickup(engine::Node& icon, int propType);
  GameLayer& layer_;
};
