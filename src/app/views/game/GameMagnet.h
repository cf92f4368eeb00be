#pragma once
#include <memory>

namespace engine {
class Node;
class PhysicsBody;
}
class GameLayer;

// The magnet: a wide field under the plane that catches every star it touches while it has a
// body, for 3 seconds from its latest start.
class GameMagnet {
 public:
  static constexpr float kSeconds = 3;

  explicit GameMagnet(GameLayer& layer) : layer_(layer) {}

  void adsorbAllCoins();
  void beginAdsorbFunction();
  void stopAdSorbFunction();
  bool isOn() const { return edgePhysicsBody != nullptr; }

  std::weak_ptr<engine::Node> emptyNode;
  std::shared_ptr<engine::PhysicsBody> edgePhysicsBody;

 private:
  GameLayer& layer_;
};
