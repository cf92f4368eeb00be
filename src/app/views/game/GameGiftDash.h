#pragma once
#include <memory>

#include "app/views/game/RunContext.h"
#include "config/Flight.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// The gift dash: entering a gift segment, the plane steers itself to the channel's middle at 45
// degrees, then flies straight up at 2.5 times its base speed for 5 seconds over chevrons and
// speed stripes, under a banner, and hands the controls back at level 1.
class GameGiftDash {
 public:
  static constexpr float kDashSeconds = 5;
  static constexpr double kDashSpeedShare = kGiftDashSpeedShare;
  static constexpr float kTurnDegrees = 45;

  explicit GameGiftDash(const RunContext& run);

  void enterCountTrajectory(int segment);
  void quickMoveAirPlane(float offset, float leftX, float rightX);
  void addLineRewardLabelEffect();
  void removeRewardLine();
  void addLineRewardGuideEffect();
  int getGuideIconCount() const;
  // Ends a dash that a destruction cut short: level 1, props usable again.
  void finishInterruptedDash();

  std::weak_ptr<engine::Sprite> levelLabelNode;
  std::weak_ptr<engine::Sprite> level;
  std::weak_ptr<engine::Node> levelGuideNode;
  std::weak_ptr<engine::Node> speedLineAction;

 private:
  void clearPath();
  void beginStraightRun();
  void endDash();
  RunContext run_;
};
