#pragma once
#include <memory>

namespace engine {
class Sprite;
}
class GameLayer;

// The shield: traps cannot destroy the plane for 3 seconds from its latest start; a bubble over
// the plane shows it.
class GameShield {
 public:
  static constexpr float kSeconds = 3;
  static constexpr const char* kBubblePicture = "Prop/icon_hudun2.png";

  explicit GameShield(GameLayer& layer) : layer_(layer) {}

  void beginNoEnemyStatus();
  void NoEnemyTickEnd();
  void addNoEnemyBox();
  void removeNoEnemyBox();

  std::weak_ptr<engine::Sprite> noEnemyBox;

 private:
  GameLayer& layer_;
};
