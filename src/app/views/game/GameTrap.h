#pragma once
#include <memory>

#include "engine/ui/Sprite.h"

// A free trap (dart or aerolite): an empty sprite the size of the trap's picture, holding the
// picture as a centred child that carries the body.
class GameTrap : public engine::Sprite {
 public:
  static constexpr float kDartTurnSeconds = 0.3f;

  // Only darts (1) and aerolites (4, 5) are free traps; any other id throws
  // std::invalid_argument, an unknown Obstacle id the table's own error.
  static std::shared_ptr<GameTrap> create(int trapId);
  const char* className() const override { return "GameTrap"; }

  int getTrapId() const { return trapId; }
  const std::shared_ptr<engine::Sprite>& getTrapSprite() const { return trapSprite; }

 private:
  void init(int id);
  int trapId = 0;
  std::shared_ptr<engine::Sprite> trapSprite;
};
