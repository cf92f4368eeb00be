#pragma once
#include <array>
#include <memory>
#include <optional>

#include "app/views/game/RunContext.h"

namespace engine {
class Sprite;
}
class GameSpeedLevel;

// The plane's five speed levels: the start-of-run countdown through all of them, boosts of one
// level for a few seconds with their decay back to the base speed, and their signs on screen
// (the plane's height, the flame, the level label, the afterimage burst). It writes the level and
// the speed to the run's state; bounces hold its boosts, gift dashes drop them.
class GameSpeed {
 public:
  // Timers of this part, on the run's layer.
  static constexpr const char* scheduleGameBegin = "scheduleGameBegin";
  static constexpr const char* scheduleSpeedup = "scheduleSpeedup";
  static constexpr const char* scheduleSpeedDown = "scheduleSpeedDown";
  static constexpr int kLevels = RunState::kSpeedLevels;
  static constexpr float kDecayInterval = 0.25f;

  explicit GameSpeed(const RunContext& run);

  // The plane's base speed (units per tick) and its five multipliers, before the countdown.
  void initMainFactors(double baseSpeed, const std::array<double, kLevels>& multipliers);

  // Units per tick, whatever the level (a test's still world).
  void setMoveSpeed(double unitsPerTick) { run_.state.moveSpeed = unitsPerTick; }
  // One movement tick of that many seconds went by.
  void countTick(double seconds);
  // The gift dash's straight run: the top level, at a share of the base speed.
  void runDashAt(double baseShare);

  void gameBeginSpeedUp();
  void createCountDown(int n);
  // One level up for `seconds`; false when refused (countdown or bounce).
  bool speedup(double seconds);
  void createSpeedLevel();
  void updateSpeedUpLabel();
  // Sets a level and its speed, and the flame and the label to match.
  void setLevel(int level);
  // The plane's resting place at a level.
  float planeHeightAt(int level) const;
  void movePlaneToLevelHeight(int level);

  // A bounce holds a running boost end and decay; its end lets them go on for the time they had
  // left.
  void holdForBounce();
  void resumeAfterBounce();
  // The boost end and decay are gone for good (a gift dash, a destruction).
  void dropBoostTimers();
  // Ends a countdown that a destruction interrupted: level 1, boosts allowed.
  void finishInterruptedCountdown();

  // The exhaust flame under the plane, matching the level.
  void addSpeedEffect();

  std::weak_ptr<engine::Sprite> countDownLabel;
  std::weak_ptr<GameSpeedLevel> currSpeedLevelLabel;

 private:
  void removeSpeedEffect();
  void onCountdownTick();
  void armBoostEnd(double seconds);
  void onBoostEnd();
  void armDecay();
  void onDecayStep();

  RunContext run_;
  std::weak_ptr<engine::Sprite> speedEffect;
  int countdownTicks_ = 0;
  double boostEndsAt_ = 0;
  double decayFactor_ = 1;
  std::optional<double> heldBoostLeft_;
  bool heldDecay_ = false;
};
