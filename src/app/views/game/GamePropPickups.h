#pragma once
#include <memory>

#include "app/views/game/RunContext.h"
#include "engine/core/Geometry.h"

namespace engine {
class Sprite;
}
class GameRightPropBar;

// Picked-up props on their way to the prop bar at the lower right, the bar's wobble and the
// finger that points at it.
class GamePropPickups {
 public:
  static constexpr const char* kFingerPicture = "Prop/icon_finger1.png";
  static constexpr float kFlightSeconds = 0.3f;

  explicit GamePropPickups(const RunContext& run);

  void addUserPropInfo();
  void addPropToBarPosition(int propType, engine::Vec2 position);
  void PropContainerdoScaleAction();
  void addFingerAction();
  void hideFingerView();

  std::weak_ptr<GameRightPropBar> propUsePropBar;
  std::weak_ptr<engine::Sprite> propFinger;

 private:
  RunContext run_;
};
