#pragma once
#include <memory>

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// The flickering exhaust flame under a plane picture, used by the player's plane and by the
// ghost planes alike.
class GameFlame {
 public:
  // Adds the flame picture "Air/battle/effect_<effect>.png" to `plane`, anchored at its top
  // centre under the plane's tail, where the tail of plane type `planeType` ends.
  static std::shared_ptr<engine::Sprite> attachTo(engine::Node& plane, int planeType, int effect);
  // Height of the flame's anchor in the plane's frame.
  static float tailHeight(int planeType);
  // One flicker step: shrinks by 0.9 until below 0.9, then grows by 1.1 until above 1.
  static void flicker(float& scaleY, bool& shrinking);
};
