#pragma once
#include <memory>

namespace engine {
class Node;
}
struct RunContext;

// The plane's explosion: the skeletal animation played once where the plane was.
class GameExplosion {
 public:
  static constexpr const char* kSkeleton = "Spine/skeleton.json";
  static constexpr const char* kAtlas = "Spine/skeleton.atlas";
  static constexpr const char* kAnimation = "animation";

  // Reads the explosion ahead, while the run is built: the first death parses nothing.
  static void prepare();
  // Hides the plane and puts the explosion in its place; returns the explosion's node.
  static std::shared_ptr<engine::Node> createBombAnimation(const RunContext& run);
};
