#pragma once
#include "app/views/game/RunContext.h"

namespace engine {
struct PhysicsContact;
class Node;
}

// Sorts every overlap of the run by the tags of the two touching nodes: stars and pickups are
// collected, check lines count the segments, side walls bounce the plane, and traps destroy it
// unless it is shielded.
class GameContacts {
 public:
  explicit GameContacts(const RunContext& run) : run_(run) {}

  // True where the engine should go on with the contact (walls, traps, stars, strangers).
  bool onContactBegin(engine::PhysicsContact& contact);

 private:
  bool onPlaneTouch(engine::Node& other);
  void collectStar(engine::Node& star);
  void collectPickup(engine::Node& icon, int propType);
  RunContext run_;
};
