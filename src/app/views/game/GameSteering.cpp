#include "app/views/game/GameSteering.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "app/views/game/GameAirPlane.h"
#include "app/views/game/GameLayer.h"
#include "engine/core/Action.h"
#include "engine/platform/TargetPlatform.h"
#include "engine/ui/Sprite.h"

void GameSteering::solveDataZ(double t) {
  if (!std::isfinite(t)) return;
  if (engine::getTargetPlatform() == engine::TargetPlatform::Android)
    intetiaContainer.push_back(t);
  else
    intetiaContainer.push_back(solveIosGravityData(t));
}

double GameSteering::solveIosGravityData(double t) const {
  using namespace engine::tilt;
  if (t >= -kLevelAngle && t < 0) return std::min(kAngleFactor * std::abs(kLevelAngle - std::abs(t)), maxRotation);
  if (t >= 0 && t < kLevelAngle) return std::max(-kAngleFactor * std::abs(kLevelAngle - std::abs(t)), -maxRotation);
  return 0;
}

double GameSteering::getCurrRotationByAngle(double a) {
  currMoveRotation = std::clamp(-engine::tilt::kTurnPerDegree * a, -maxRotation, maxRotation);
  return currMoveRotation;
}

void GameSteering::flyAccordingToZValue() {
  layer_.unschedule(GameLayer::scheduleAddData);
  layer_.unschedule(GameLayer::scheduleAgain);
  auto plane = layer_.airPlane();
  if (!plane) return;
  if (intetiaContainer.empty()) {
    armStep(GameLayer::scheduleAgain);
    return;
  }
  const double average =
      std::accumulate(intetiaContainer.begin(), intetiaContainer.end(), 0.0) / intetiaContainer.size();
  const double target = getCurrRotationByAngle(average);
  const double duration = std::max<double>(kShortestTurn, turn / (2 * maxRotation) * std::abs(target - preRotation));
  intetiaContainer.clear();
  std::weak_ptr<engine::Node> weak = layer_.weak();
  auto rotation = engine::Sequence::create(
      {engine::RotateTo::create(static_cast<float>(duration), static_cast<float>(target)),
       engine::CallFunc::create([this, weak, target] {
         if (!weak.lock()) return;
         preRotation = target;
         flyAccordingToZValue();
       })});
  steeringTurn_ = plane->runAction(rotation);
}

bool GameSteering::isSteeringChainRunning() const {
  if (layer_.isScheduled(GameLayer::scheduleAddData) || layer_.isScheduled(GameLayer::scheduleAgain)) return true;
  auto turnAction = steeringTurn_.lock();
  return turnAction && !turnAction->isDone() && !turnAction->isStopped();
}

void GameSteering::armSteeringStep() {
  if (isSteeringChainRunning()) return;
  armStep(GameLayer::scheduleAddData);
}

void GameSteering::armStep(const char* key) {
  std::weak_ptr<engine::Node> weak = layer_.weak();
  layer_.schedule(
      [this, weak](float) {
        if (weak.lock()) flyAccordingToZValue();
      },
      key, 0, 1, kSteeringDelay);
}

void GameSteering::stopRotateByShakeHands() {
  intetiaContainer.clear();
  layer_.unschedule(GameLayer::scheduleAddData);
  // A retry firing during a bounce would turn the spinning plane.
  layer_.unschedule(GameLayer::scheduleAgain);
}

void GameSteering::getViewNewLabel() {
  const TrapConfigRecord* next = layer_.laidSegment(turnLabelNum);
  if (!next) return;
  if (layer_.currFlyCount() / GameLayer::pixelToMeter + layer_.getScreenHeight() < next->verticalDistance) return;
  showTurnLabel(static_cast<float>(90 - next->angle));
  ++turnLabelNum;
}

void GameSteering::showTurnLabel(float rotation) {
  if (auto old = turnLabel.lock()) old->removeFromParent();
  auto hint = engine::Sprite::create(GameLayer::kTurnHintPicture);
  hint->setAnchorPoint({0.5f, 0});
  hint->setPosition(layer_.getScreenWidth() / 2, 0.8f * layer_.getScreenHeight());
  hint->setRotation(rotation);
  layer_.addChild(hint, 0);
  turnLabel = hint;
  // Blinks every half second: out, in, out, in, out, then goes.
  auto shown = std::make_shared<float>(0.0f);
  std::weak_ptr<engine::Node> weak = hint->weak();
  auto blink = [weak, shown](float) {
    auto node = weak.lock();
    if (!node) return;
    *shown += 0.5f;
    if (*shown >= 3) {
      node->removeFromParent();
      return;
    }
    node->runAction(node->getOpacity() <= 0 ? engine::FadeIn::create(0.4f) : engine::FadeOut::create(0.4f));
  };
  blink(0);
  hint->schedule(blink, "blink", 0.5f);
}
