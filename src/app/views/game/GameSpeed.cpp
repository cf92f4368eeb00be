/*
 * Sets the plane's speed level and movement speed in the shared run state and keeps the flame,
 * label and height in step with them. Run events steer it: a bounce pauses the boost timers, while
 * a dash or a destruction drops them. A boost runs from speedup through a one-shot timer to
 * onBoostEnd, which starts a repeating decay. Factors must be set before the countdown starts, and
 * boosts are refused until the countdown is over. Timer callbacks check that the layer is alive
 * before they touch this object.
 */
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
#include "app/views/game/GameSpeedLevel.h"
#include "app/views/game/RunContext.h"
#include "engine/core/Action.h"
#include "engine/ui/Sprite.h"

namespace {
constexpr int kCountdownFrom = 5;
constexpr float kLevelMoveSeconds = 1;
constexpr float kRestShare = 0.26f;
// Share of the screen height added per level: level 1 rests at 0.26 H, level 5 at 0.26 + 4 *
// 0.0175 = 0.33 H.
constexpr float kLevelRise = 0.0175f;
// The tag lets a new height move replace the old one without stopping the plane's other actions.
constexpr int kLevelMoveTag = 5006;
}  // namespace

GameSpeed::GameSpeed(const RunContext& run) : run_(run) {
  using namespace RunEvent;
  run_.events.on<PlaneDestroyed>([this](const PlaneDestroyed&) { dropBoostTimers(); });
  run_.events.on<RunHalted>([this](const RunHalted&) {
    for (const char* key : {scheduleGameBegin, scheduleSpeedup, scheduleSpeedDown}) run_.view.unschedule(key);
  });
  run_.events.on<BounceStarted>([this](const BounceStarted&) { holdForBounce(); });
  run_.events.on<BounceEnded>([this](const BounceEnded&) { resumeAfterBounce(); });
  run_.events.on<DashStarted>([this](const DashStarted&) { dropBoostTimers(); });
  run_.events.on<DashStraightened>([this](const DashStraightened& e) { runDashAt(e.baseShare); });
  run_.events.on<DashEnded>([this](const DashEnded&) { setLevel(1); });
}

void GameSpeed::initMainFactors(double baseSpeed, const std::array<double, kLevels>& multipliers) {
  run_.state.multipliers = multipliers;
  run_.state.baseMoveSpeed = baseSpeed;
  run_.state.speedLevel = 1;
  run_.state.moveSpeed = run_.state.baseMoveSpeed * run_.state.multipliers[0];
  // Set already here, so speedup refuses boosts even before gameBeginSpeedUp starts the timer.
  run_.state.countdownRunning = true;
}

void GameSpeed::countTick(double seconds) {
  if (run_.state.speedLevel > 1) run_.state.timeAboveLevelOne += seconds;
}

// Does not go through setLevel: the signs show the top level, but the speed comes from baseShare
// and not from that level's multiplier.
void GameSpeed::runDashAt(double baseShare) {
  run_.state.speedLevel = kLevels;
  run_.state.moveSpeed = run_.state.baseMoveSpeed * baseShare;
  updateSpeedUpLabel();
  addSpeedEffect();
}

float GameSpeed::planeHeightAt(int level) const {
  const float H = run_.state.screen.height;
  return kRestShare * H + kLevelRise * H * static_cast<float>(level - 1);
}

void GameSpeed::movePlaneToLevelHeight(int level) {
  auto plane = run_.state.plane.lock();
  if (!plane) return;
  // Moves add up while they overlap; only the newest level's height counts.
  plane->stopActionByTag(kLevelMoveTag);
  auto move = engine::MoveTo::create(kLevelMoveSeconds, {run_.state.screen.width / 2, planeHeightAt(level)});
  move->setTag(kLevelMoveTag);
  plane->runAction(move);
}

void GameSpeed::setLevel(int level) {
  // The clamp also keeps the index into multipliers valid: 0 becomes level 1 and 6 becomes level
  // 5.
  run_.state.speedLevel = std::clamp(level, 1, kLevels);
  run_.state.moveSpeed = run_.state.multipliers[run_.state.speedLevel - 1] * run_.state.baseMoveSpeed;
  addSpeedEffect();
  updateSpeedUpLabel();
}

// ---- Countdown ----

void GameSpeed::gameBeginSpeedUp() {
  countdownTicks_ = 0;
  // The 5 appears at once; the timer's first tick, a second later, brings the 4.
  createCountDown(kCountdownFrom);
  std::weak_ptr<engine::Node> weak = run_.view.weak();
  run_.view.schedule(
      [this, weak](float) {
        if (weak.lock()) onCountdownTick();
      },
      scheduleGameBegin, 1);
}

// From level 1, tick 1 shows 4 at level 2, and so on until tick 4 shows 1 at level 5. Tick 5 shows
// "go" and drops back to level 1.
void GameSpeed::onCountdownTick() {
  const int k = ++countdownTicks_;
  createCountDown(kCountdownFrom - k);
  if (k < kCountdownFrom) {
    setLevel(run_.state.speedLevel + 1);
    movePlaneToLevelHeight(run_.state.speedLevel);
    return;
  }
  setLevel(1);
  movePlaneToLevelHeight(1);
  // Cleared before the event goes out, so a listener of CountdownEnded can already start a boost.
  run_.state.countdownRunning = false;
  run_.view.unschedule(scheduleGameBegin);
  run_.events.emit(RunEvent::CountdownEnded{});
}

// Does nothing once the countdown is over. Unlike the normal end it emits no CountdownEnded.
void GameSpeed::finishInterruptedCountdown() {
  if (!run_.state.countdownRunning) return;
  run_.view.unschedule(scheduleGameBegin);
  if (auto digit = countDownLabel.lock()) digit->removeFromParent();
  setLevel(1);
  movePlaneToLevelHeight(1);
  run_.state.countdownRunning = false;
}

void GameSpeed::createCountDown(int n) {
  // A digit lasts 0.1 + 0.3 + 0.7 = 1.1 seconds but ticks come every second, so the old one must
  // go or two would overlap.
  if (auto old = countDownLabel.lock()) old->removeFromParent();
  const bool go = n <= 0;
  auto digit = engine::Sprite::create(std::string("Air/battle/num2/") + (go ? "go" : std::to_string(n)) + ".png");
  musicUtil->playEffectMusic(go ? "Music/time_2.wav" : "Music/time_1.wav");
  digit->setPosition(run_.state.screen.width / 2, 0.6f * run_.state.screen.height);
  run_.view.addChild(digit, 0);
  digit->runAction(engine::Sequence::create({engine::ScaleTo::create(0.1f, 2), engine::ScaleTo::create(0.3f, 1),
                                             engine::DelayTime::create(0.7f), engine::RemoveSelf::create()}));
  countDownLabel = digit;
}

// ---- Boosts ----

bool GameSpeed::speedup(double seconds) {
  if (run_.state.countdownRunning || run_.state.bouncing) return false;
  // Taken before the level changes, so the afterimage gets the level the plane is leaving.
  if (auto source = GameAfterimage::addSpeedUpShaderIcon(run_, run_.state.speedLevel))
    GameAfterimage::addSpeedUpShader(run_, *source);
  // A new boost replaces the old end time and does not add to it: with 2 seconds left, a 5 second
  // boost raises the level again and ends 5 seconds from now. A running decay stops as well; its
  // level is already 1, so the boost leads to level 2.
  dropBoostTimers();
  run_.state.speedLevel = std::min(run_.state.speedLevel + 1, kLevels);
  run_.state.moveSpeed = run_.state.multipliers[run_.state.speedLevel - 1] * run_.state.baseMoveSpeed;
  movePlaneToLevelHeight(run_.state.speedLevel);
  armBoostEnd(seconds);
  addSpeedEffect();
  updateSpeedUpLabel();
  return true;
}

void GameSpeed::armBoostEnd(double seconds) {
  // Remembered so that holdForBounce can work out the time left.
  boostEndsAt_ = RunClock::now() + seconds;
  std::weak_ptr<engine::Node> weak = run_.view.weak();
  run_.view.scheduleOnce(
      [this, weak](float) {
        if (weak.lock()) onBoostEnd();
      },
      scheduleSpeedup, static_cast<float>(seconds));
}

void GameSpeed::onBoostEnd() {
  movePlaneToLevelHeight(1);
  const int boosted = run_.state.speedLevel;
  // Saved because setLevel(1) overwrites it; the level and its signs drop at once, the speed only
  // step by step.
  const double speed = run_.state.moveSpeed;
  setLevel(1);
  // The speed itself slides back: the level's multiplier in eight equal ratios over two seconds.
  run_.state.moveSpeed = speed;
  dropBoostTimers();
  // Three square roots give the eighth root. For a multiplier of 2 the factor is about 1.0905, and
  // eight steps of 0.25 seconds divide the speed by 2.
  decayFactor_ = std::sqrt(std::sqrt(std::sqrt(run_.state.multipliers[boosted - 1])));
  armDecay();
}

void GameSpeed::armDecay() {
  std::weak_ptr<engine::Node> weak = run_.view.weak();
  run_.view.schedule(
      [this, weak](float) {
        if (weak.lock()) onDecayStep();
      },
      scheduleSpeedDown, kDecayInterval);
}

void GameSpeed::onDecayStep() {
  run_.state.moveSpeed /= decayFactor_;
  // Eight divisions by the eighth root land on the base speed up to rounding.
  if (run_.state.moveSpeed <= run_.state.baseMoveSpeed * (1 + 1e-9)) {
    run_.state.moveSpeed = run_.state.baseMoveSpeed;
    run_.view.unschedule(scheduleSpeedDown);
  }
}

void GameSpeed::dropBoostTimers() {
  run_.view.unschedule(scheduleSpeedup);
  run_.view.unschedule(scheduleSpeedDown);
  // Held values go too, or the end of a bounce would bring back a boost that was dropped
  // meanwhile.
  heldBoostLeft_.reset();
  heldDecay_ = false;
}

void GameSpeed::holdForBounce() {
  if (run_.view.isScheduled(scheduleSpeedup)) {
    // A 5 second boost started at time 10 and held at 12 has 3 seconds left; if the bounce ends at
    // 13, the boost ends at 16. The lower bound of 0 covers an end that is already due.
    heldBoostLeft_ = std::max(0.0, boostEndsAt_ - RunClock::now());
    run_.view.unschedule(scheduleSpeedup);
  }
  if (run_.view.isScheduled(scheduleSpeedDown)) {
    // A flag is enough, as the progress of the decay lives in moveSpeed and decayFactor_. Only the
    // interrupted quarter second starts again.
    heldDecay_ = true;
    run_.view.unschedule(scheduleSpeedDown);
  }
}

void GameSpeed::resumeAfterBounce() {
  if (heldBoostLeft_) armBoostEnd(*heldBoostLeft_);
  if (heldDecay_) armDecay();
  // Cleared after use, so a later bounce does not start the same boost end or decay again.
  heldBoostLeft_.reset();
  heldDecay_ = false;
}

// ---- Signs ----

void GameSpeed::createSpeedLevel() {
  auto label = GameSpeedLevel::create(run_.state.speedLevel);
  label->setAnchorPoint({0.5f, 1});
  label->setPosition(run_.state.screen.width / 2, 0.8f * run_.state.screen.height - 10);
  label->setVisible(run_.state.speedLevel > 1);
  run_.view.addChild(label, 0);
  currSpeedLevelLabel = label;
}

void GameSpeed::addSpeedEffect() {
  // The old flame goes first, so repeated calls leave a single flame that matches the level.
  removeSpeedEffect();
  auto plane = run_.state.plane.lock();
  if (!plane) return;
  speedEffect = GameFlame::attachTo(*plane, plane->getAirPlaneType(), run_.state.speedLevel);
}

void GameSpeed::removeSpeedEffect() {
  if (auto flame = speedEffect.lock()) flame->removeFromParent();
  speedEffect.reset();
}

void GameSpeed::updateSpeedUpLabel() {
  auto label = currSpeedLevelLabel.lock();
  if (!label) return;
  label->updateCurrSpeedLabel(run_.state.speedLevel);
  label->setVisible(run_.state.speedLevel > 1);
  // An update during a running pulse would leave the label at some in-between size, so the pulse
  // is stopped and the scale reset first.
  label->stopAllActions();
  label->setScale(1);
  label->runAction(engine::Sequence::create({engine::ScaleTo::create(0.1f, 1.5f), engine::ScaleTo::create(0.1f, 1)}));
}
