#pragma once
#include <memory>

#include "app/views/game/RunContext.h"

namespace engine {
class Sprite;
}

// The shield: traps cannot destroy the plane for 3 seconds from its latest start; a bubble over
// the plane shows it.
class GameShield {
 public:
  // Timers of this part, on the run's layer.
  static constexpr const char* scheduleNoEnemy = "scheduleNoEnemy";
  static constexpr float kSeconds = 3;
  static constexpr const char* kBubblePicture = "Prop/icon_hudun2.png";

  explicit GameShield(const RunContext& run);

  void beginNoEnemyStatus();
  void NoEnemyTickEnd();
  void addNoEnemyBox();
  void removeNoEnemyBox();

  std::weak_ptr<engine::Sprite> noEnemyBox;

 private:
  RunContext run_;
};
