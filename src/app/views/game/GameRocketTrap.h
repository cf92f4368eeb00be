#pragma once
#include <memory>

#include "engine/core/Geometry.h"
#include "engine/ui/Sprite.h"

// A cannon on a side wall that fires a missile across the channel, at right angles to the wall,
// forever: it flies for airPlaneFlyTime seconds, then waits hidden and harmless for
// airPlaneDistance seconds and is loaded again. The cannon itself is always deadly.
class GameRocketTrap : public engine::Sprite {
 public:
  static constexpr float airPlaneFlyTime = 3;
  static constexpr float airPlaneDistance = 2;

  // kRocketLeft (8) fires to the right, kRocketRight (9) to the left. Throws
  // std::invalid_argument for other ids.
  static std::shared_ptr<GameRocketTrap> create(int trapId);
  const char* className() const override { return "GameRocketTrap"; }

  int getTrapId() const { return trapId; }
  const std::shared_ptr<engine::Sprite>& getCannonSprite() const { return cannonSprite; }
  const std::shared_ptr<engine::Sprite>& getMissileSprite() const { return missileSprite; }
  const std::shared_ptr<engine::Sprite>& getFlameSprite() const { return flameSprite; }
  // Where a loaded missile sits, in the cannon picture's frame.
  engine::Vec2 getMissileStart() const { return missileStart; }
  // True while a missile is in the air (shown, with a body).
  bool isMissileFlying() const;

 private:
  void init(int id);
  void fireForever();
  void loadMissile();
  void landMissile();

  int trapId = 0;
  engine::Vec2 missileStart;
  std::shared_ptr<engine::Sprite> cannonSprite;
  std::shared_ptr<engine::Sprite> missileSprite;
  std::shared_ptr<engine::Sprite> flameSprite;
};
