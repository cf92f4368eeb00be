#pragma once
#include "app/views/game/RunContext.h"

namespace engine {
struct PhysicsContact;
class Node;
}  // namespace engine

// Sorts every overlap of the run by the tags of the two touching nodes: stars and pickups are
// collected, check lines count the segments, side walls bounce the plane, and traps destroy it
// unless it is shielded.
class GameContacts {
 public:
  explicit GameContacts(const RunContext& run) : run_(run) {}

  // True where the engine should go on with the contact (walls, traps, stars, strangers).
  bool onContactBegin(engine::PhysicsContact& contact);
  // The pairs whose contacts reach a handler: those of the plane or the magnet field. Two course
  // objects touching (stars side by side) are never tested.
  static bool heard(const engine::Node& a, const engine::Node& b);
  // The channel's last word, every tick the run hears contacts: a plane found beyond a wall's
  // middle line got there through the wall, and is destroyed as a trap would destroy it, shield
  // or not, so that no run ever scores outside the course.
  void destroyPlaneOutsideChannel();

 private:
  bool onPlaneTouch(engine::Node& other);
  void collectStar(engine::Node& star);
  void collectPickup(engine::Node& icon, int propType);
  RunContext run_;
};
