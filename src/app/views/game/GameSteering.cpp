/*
 * Turns tilt readings into a chain of rotations of the plane. Readings gather in a buffer; a timer
 * starts a step, which averages and empties the buffer and runs one rotation, whose end calls the
 * next step directly. A step that finds no readings sets a retry timer instead. Run events remove
 * the timers or arm the chain again. The hint for the coming segment is separate and depends only
 * on the distance flown.
 */
#include "app/views/game/GameSteering.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "app/views/game/GameAirPlane.h"
#include "app/views/game/RunContext.h"
#include "engine/core/Action.h"
#include "engine/platform/TargetPlatform.h"
#include "engine/ui/Sprite.h"

GameSteering::GameSteering(const RunContext& run, double turnSeconds) : turn(turnSeconds), run_(run) {
  using namespace RunEvent;
  run_.events.on<RunHalted>([this](const RunHalted&) {
    for (const char* key : {scheduleAddData, scheduleAgain}) run_.view.unschedule(key);
  });
  run_.events.on<BounceStarted>([this](const BounceStarted&) { stopRotateByShakeHands(); });
  run_.events.on<BounceEnded>([this](const BounceEnded&) { armSteeringStep(); });
  // Mid-bounce a step would turn the spinning plane; the bounce's end hands the controls back.
  run_.events.on<CountdownEnded>([this](const CountdownEnded&) {
    if (!run_.state.bouncing) armSteeringStep();
  });
  run_.events.on<DashStarted>([this](const DashStarted&) { stopRotateByShakeHands(); });
  run_.events.on<DashEnded>([this](const DashEnded& e) {
    if (!e.interrupted) armSteeringStep();
  });
}

void GameSteering::solveDataZ(double t) {
  // A single NaN would spoil the average of the whole buffer, and the clamp to the rotation range
  // would not stop it.
  if (!std::isfinite(t)) return;
  if (engine::getTargetPlatform() == engine::TargetPlatform::Android)
    intetiaContainer.push_back(t);
  else
    intetiaContainer.push_back(solveIosGravityData(t));
}

// The sign is opposite to the reading's, and the size shrinks evenly to 0 as the reading nears
// kLevelAngle on either side. Halfway, at t = -kLevelAngle / 2, the result is kAngleFactor *
// kLevelAngle / 2, capped at maxRotation. Readings outside the range count as 0.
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
  // Both timers go first, so a step called directly leaves no second one pending.
  run_.view.unschedule(scheduleAddData);
  run_.view.unschedule(scheduleAgain);
  auto plane = run_.state.plane.lock();
  if (!plane) return;
  // Without readings the average would divide by zero.
  if (intetiaContainer.empty()) {
    armStep(scheduleAgain);
    return;
  }
  const double average =
      std::accumulate(intetiaContainer.begin(), intetiaContainer.end(), 0.0) / intetiaContainer.size();
  const double target = getCurrRotationByAngle(average);
  // `turn` covers the full 2 * maxRotation, so a smaller change takes its share: with turn = 1,
  // going from 0 to maxRotation takes 0.5 s. Tiny changes still take kShortestTurn.
  const double duration = std::max<double>(kShortestTurn, turn / (2 * maxRotation) * std::abs(target - preRotation));
  intetiaContainer.clear();
  std::weak_ptr<engine::Node> weak = run_.view.weak();
  auto rotation =
      engine::Sequence::create({engine::RotateTo::create(static_cast<float>(duration), static_cast<float>(target)),
                                engine::CallFunc::create([this, weak, target] {
                                  // The action belongs to the plane, so it checks that the layer
                                  // still exists before it touches `this`.
                                  if (!weak.lock()) return;
                                  preRotation = target;
                                  flyAccordingToZValue();
                                })});
  steeringTurn_ = plane->runAction(rotation);
}

bool GameSteering::isSteeringChainRunning() const {
  if (run_.view.isScheduled(scheduleAddData) || run_.view.isScheduled(scheduleAgain)) return true;
  // While the plane turns no timer is pending, so the action itself has to be asked.
  auto turnAction = steeringTurn_.lock();
  return turnAction && !turnAction->isDone() && !turnAction->isStopped();
}

void GameSteering::armSteeringStep() {
  if (isSteeringChainRunning()) return;
  armStep(scheduleAddData);
}

void GameSteering::armStep(const char* key) {
  std::weak_ptr<engine::Node> weak = run_.view.weak();
  run_.view.schedule(
      [this, weak](float) {
        if (weak.lock()) flyAccordingToZValue();
      },
      key, 0, 1, kSteeringDelay);
}

void GameSteering::stopRotateByShakeHands() {
  // Readings from before the bounce or dash must not count in the first step after it.
  intetiaContainer.clear();
  run_.view.unschedule(scheduleAddData);
  // A retry firing during a bounce would turn the spinning plane.
  run_.view.unschedule(scheduleAgain);
}

void GameSteering::getViewNewLabel() {
  const TrapConfigRecord* next = run_.state.laidSegment(turnLabelNum);
  if (!next) return;
  // Metres become units here: at 12 m flown and a screen 1000 high, the hint comes once the
  // segment starts at 2200 or lower.
  if (run_.state.flyCount / RunState::pixelToMeter + run_.state.screen.height < next->verticalDistance) return;
  // An angle of 90 leaves the picture upright; 60 turns it by 30.
  showTurnLabel(static_cast<float>(90 - next->angle));
  ++turnLabelNum;
}

void GameSteering::showTurnLabel(float rotation) {
  if (auto old = turnLabel.lock()) old->removeFromParent();
  auto hint = engine::Sprite::create(kTurnHintPicture);
  hint->setAnchorPoint({0.5f, 0});
  hint->setPosition(run_.state.screen.width / 2, 0.8f * run_.state.screen.height);
  hint->setRotation(rotation);
  run_.view.addChild(hint, 0);
  turnLabel = hint;
  // Blinks every half second: out, in, out, in, out, then goes.
  auto shown = std::make_shared<float>(0.0f);
  std::weak_ptr<engine::Node> weak = hint->weak();
  // The scheduled copy of this function shares the counter with the direct first call, so the
  // sixth call, at 2.5 s, reaches 3 and removes the hint. Each fade ends before the next call
  // reads the opacity.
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
