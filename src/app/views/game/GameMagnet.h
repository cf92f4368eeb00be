#pragma once
#include <memory>

#include "app/views/game/RunContext.h"

namespace engine {
class Node;
class PhysicsBody;
}  // namespace engine

// The magnet: a wide field under the plane that catches every star it touches while it has a
// body, for 3 seconds from its latest start.
class GameMagnet {
 public:
  // Timers of this part, on the run's layer.
  static constexpr const char* scheduleAdsorb = "scheduleAdsorb";
  static constexpr float kSeconds = 3;

  explicit GameMagnet(const RunContext& run);

  void adsorbAllCoins();
  void beginAdsorbFunction();
  void stopAdSorbFunction();
  bool isOn() const { return edgePhysicsBody != nullptr; }

  std::weak_ptr<engine::Node> emptyNode;
  std::shared_ptr<engine::PhysicsBody> edgePhysicsBody;

 private:
  RunContext run_;
};
