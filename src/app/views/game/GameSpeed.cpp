#include "app/views/game/GameSpeed.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/Globals.h"
#include "app/core/MusicUtil.h"
#include "app/core/RunClock.h"
#include "app/views/game/GameAfterimage.h"
#include "app/views/game/GameAirPlane.h"
#include "app/views/game/GameFlame.h"
#include "app/views/game/GameLayer.h"
#include "app/views/game/GameSpeedLevel.h"
#include "engine/core/Action.h"
#include "engine/ui/Sprite.h"

namespace {
constexpr int kCountdownFrom = 5;
constexpr float kLevelMoveSeconds = 1;
constexpr float kRestShare = 0.26f;
constexpr float kLevelRise = 0.0175f;
constexpr int kLevelMoveTag = 5006;
}  // namespace

void GameSpeed::initMainFactors(double baseSpeed, const std::array<double, kLevels>& multipliers) {
  speedTotalProcess = multipliers;
  baseMoveSpeed = baseSpeed;
  currSpeedProcess = 1;
  currMoveSpeed = baseMoveSpeed * speedTotalProcess[0];
  autoSpeedUpProcessing = true;
}

void GameSpeed::countTick(double seconds) {
  if (currSpeedProcess > 1) currSpeedTime += seconds;
}

void GameSpeed::runDashAt(double baseShare) {
  currSpeedProcess = kLevels;
  currMoveSpeed = baseMoveSpeed * baseShare;
  updateSpeedUpLabel();
  addSpeedEffect();
}

float GameSpeed::planeHeightAt(int level) const {
  const float H = layer_.getScreenHeight();
  return kRestShare * H + kLevelRise * H * static_cast<float>(level - 1);
}

void GameSpeed::movePlaneToLevelHeight(int level) {
  auto plane = layer_.airPlane();
  if (!plane) return;
  // Moves add up while they overlap; only the newest level's height counts.
  plane->stopActionByTag(kLevelMoveTag);
  auto move = engine::MoveTo::create(kLevelMoveSeconds, {layer_.getScreenWidth() / 2, planeHeightAt(level)});
  move->setTag(kLevelMoveTag);
  plane->runAction(move);
}

void GameSpeed::setLevel(int level) {
  currSpeedProcess = std::clamp(level, 1, kLevels);
  currMoveSpeed = speedTotalProcess[currSpeedProcess - 1] * baseMoveSpeed;
  addSpeedEffect();
  updateSpeedUpLabel();
}

// ---- Countdown ----

void GameSpeed::gameBeginSpeedUp() {
  countdownTicks_ = 0;
  createCountDown(kCountdownFrom);
  std::weak_ptr<engine::Node> weak = layer_.weak();
  layer_.schedule(
      [this, weak](float) {
        if (weak.lock()) onCountdownTick();
      },
      GameLayer::scheduleGameBegin, 1);
}

void GameSpeed::onCountdownTick() {
  const int k = ++countdownTicks_;
  createCountDown(kCountdownFrom - k);
  if (k < kCountdownFrom) {
    setLevel(currSpeedProcess + 1);
    movePlaneToLevelHeight(currSpeedProcess);
    return;
  }
  setLevel(1);
  movePlaneToLevelHeight(1);
  autoSpeedUpProcessing = false;
  layer_.unschedule(GameLayer::scheduleGameBegin);
  // Mid-bounce a step would turn the spinning plane; the bounce's end hands the controls back.
  if (!layer_.refectFlying()) layer_.armSteeringStep();
}

void GameSpeed::finishInterruptedCountdown() {
  if (!autoSpeedUpProcessing) return;
  layer_.unschedule(GameLayer::scheduleGameBegin);
  if (auto digit = countDownLabel.lock()) digit->removeFromParent();
  setLevel(1);
  movePlaneToLevelHeight(1);
  autoSpeedUpProcessing = false;
}

void GameSpeed::createCountDown(int n) {
  if (auto old = countDownLabel.lock()) old->removeFromParent();
  const bool go = n <= 0;
  auto digit = engine::Sprite::create(std::string("Air/battle/num2/") + (go ? "go" : std::to_string(n)) + ".png");
  musicUtil->playEffectMusic(go ? "Music/time_2.wav" : "Music/time_1.wav");
  digit->setPosition(layer_.getScreenWidth() / 2, 0.6f * layer_.getScreenHeight());
  layer_.addChild(digit, 0);
  digit->runAction(engine::Sequence::create({engine::ScaleTo::create(0.1f, 2), engine::ScaleTo::create(0.3f, 1),
                                             engine::DelayTime::create(0.7f), engine::RemoveSelf::create()}));
  countDownLabel = digit;
}

// ---- Boosts ----

bool GameSpeed::speedup(double seconds) {
  if (autoSpeedUpProcessing || layer_.refectFlying()) return false;
  if (auto source = GameAfterimage::addSpeedUpShaderIcon(layer_, currSpeedProcess))
    GameAfterimage::addSpeedUpShader(layer_, *source);
  dropBoostTimers();
  currSpeedProcess = std::min(currSpeedProcess + 1, kLevels);
  currMoveSpeed = speedTotalProcess[currSpeedProcess - 1] * baseMoveSpeed;
  movePlaneToLevelHeight(currSpeedProcess);
  armBoostEnd(seconds);
  addSpeedEffect();
  updateSpeedUpLabel();
  return true;
}

void GameSpeed::armBoostEnd(double seconds) {
  boostEndsAt_ = RunClock::now() + seconds;
  std::weak_ptr<engine::Node> weak = layer_.weak();
  layer_.scheduleOnce(
      [this, weak](float) {
        if (weak.lock()) onBoostEnd();
      },
      GameLayer::scheduleSpeedup, static_cast<float>(seconds));
}

void GameSpeed::onBoostEnd() {
  movePlaneToLevelHeight(1);
  const int boosted = currSpeedProcess;
  const double speed = currMoveSpeed;
  setLevel(1);
  // The speed itself slides back: the level's multiplier in eight equal ratios over two seconds.
  currMoveSpeed = speed;
  dropBoostTimers();
  decayFactor_ = std::sqrt(std::sqrt(std::sqrt(speedTotalProcess[boosted - 1])));
  armDecay();
}

void GameSpeed::armDecay() {
  std::weak_ptr<engine::Node> weak = layer_.weak();
  layer_.schedule(
      [this, weak](float) {
        if (weak.lock()) onDecayStep();
      },
      GameLayer::scheduleSpeedDown, kDecayInterval);
}

void GameSpeed::onDecayStep() {
  currMoveSpeed /= decayFactor_;
  // Eight divisions by the eighth root land on the base speed up to rounding.
  if (currMoveSpeed <= baseMoveSpeed * (1 + 1e-9)) {
    currMoveSpeed = baseMoveSpeed;
    layer_.unschedule(GameLayer::scheduleSpeedDown);
  }
}

void GameSpeed::dropBoostTimers() {
  layer_.unschedule(GameLayer::scheduleSpeedup);
  layer_.unschedule(GameLayer::scheduleSpeedDown);
  heldBoostLeft_.reset();
  heldDecay_ = false;
}

void GameSpeed::holdForBounce() {
  if (layer_.isScheduled(GameLayer::scheduleSpeedup)) {
    heldBoostLeft_ = std::max(0.0, boostEndsAt_ - RunClock::now());
    layer_.unschedule(GameLayer::scheduleSpeedup);
  }
  if (layer_.isScheduled(GameLayer::scheduleSpeedDown)) {
    heldDecay_ = true;
    layer_.unschedule(GameLayer::scheduleSpeedDown);
  }
}

void GameSpeed::resumeAfterBounce() {
  if (heldBoostLeft_) armBoostEnd(*heldBoostLeft_);
  if (heldDecay_) armDecay();
  heldBoostLeft_.reset();
  heldDecay_ = false;
}

// ---- Signs ----

void GameSpeed::createSpeedLevel() {
  auto label = GameSpeedLevel::create(currSpeedProcess);
  label->setAnchorPoint({0.5f, 1});
  label->setPosition(layer_.getScreenWidth() / 2, 0.8f * layer_.getScreenHeight() - 10);
  label->setVisible(currSpeedProcess > 1);
  layer_.addChild(label, 0);
  currSpeedLevelLabel = label;
}

void GameSpeed::addSpeedEffect() {
  removeSpeedEffect();
  auto plane = layer_.airPlane();
  if (!plane) return;
  speedEffect = GameFlame::attachTo(*plane, plane->getAirPlaneType(), currSpeedProcess);
}

void GameSpeed::removeSpeedEffect() {
  if (auto flame = speedEffect.lock()) flame->removeFromParent();
  speedEffect.reset();
}

void GameSpeed::updateSpeedUpLabel() {
  auto label = currSpeedLevelLabel.lock();
  if (!label) return;
  label->updateCurrSpeedLabel(currSpeedProcess);
  label->setVisible(currSpeedProcess > 1);
  label->stopAllActions();
  label->setScale(1);
  label->runAction(engine::Sequence::create({engine::ScaleTo::create(0.1f, 1.5f), engine::ScaleTo::create(0.1f, 1)}));
}
