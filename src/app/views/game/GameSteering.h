#pragma once
#include <memory>
#include <vector>

#include "app/views/game/RunContext.h"
#include "engine/platform/TiltReading.h"

namespace engine {
class Action;
class Sprite;
}  // namespace engine

// Tilt steering: readings gather in a buffer and a chain of steps turns the plane toward a
// rotation made from their average, one step at a time; and the turn hint that announces the
// next segment's direction. Bounces and gift dashes take the controls; their ends give them back.
class GameSteering {
 public:
  // Timers of this part, on the run's layer.
  static constexpr const char* scheduleAddData = "scheduleAddData";
  static constexpr const char* scheduleAgain = "scheduleAgain";
  static constexpr const char* kTurnHintPicture = "Air/battle/bg_guide.png";
  static constexpr float kSteeringDelay = 0.2f;
  static constexpr float kShortestTurn = 0.05f;

  // `turnSeconds`: the seconds the plane takes to swing across the whole range.
  GameSteering(const RunContext& run, double turnSeconds);

  void solveDataZ(double t);
  double solveIosGravityData(double t) const;
  double getCurrRotationByAngle(double a);
  void flyAccordingToZValue();
  // Arms the steering step in 0.2 s unless a steering chain is already on its way: there is
  // only ever one chain.
  void armSteeringStep();
  bool isSteeringChainRunning() const;
  void stopRotateByShakeHands();
  // The turn hint, once the next segment's start comes within the screen.
  void getViewNewLabel();
  void showTurnLabel(float rotation);

  const double turn;
  const double maxRotation = engine::tilt::kLargestTurn;
  std::vector<double> intetiaContainer;
  double currMoveRotation = 0;
  double preRotation = 0;
  int turnLabelNum = 2;
  std::weak_ptr<engine::Sprite> turnLabel;

 private:
  void armStep(const char* key);

  RunContext run_;
  std::weak_ptr<engine::Action> steeringTurn_;
};
