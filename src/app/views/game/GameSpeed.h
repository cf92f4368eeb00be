#pragma once
#include <memory>
#include <optional>

namespace engine {
class Sprite;
}
class GameLayer;
class GameSpeedLevel;

// The plane's five speed levels: the start-of-run countdown through all of them, boosts of one
// level for a few seconds with their decay back to the base speed, and their signs on screen
// (the plane's height, the flame, the level label, the afterimage burst).
class GameSpeed {
 public:
  static constexpr int kLevels = 5;
  static constexpr float kDecayInterval = 0.25f;

  explicit GameSpeed(GameLayer& layer) : layer_(layer) {}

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

  std::weak_ptr<engine::Sprite> countDownLabel;
  std::weak_ptr<GameSpeedLevel> currSpeedLevelLabel;

 private:
  void onCountdownTick();
  void armBoostEnd(double seconds);
  void onBoostEnd();
  void armDecay();
  void onDecayStep();

  GameLayer& layer_;
  int countdownTicks_ = 0;
  double boostEndsAt_ = 0;
  double decayFactor_ = 1;
  std::optional<double> heldBoostLeft_;
  bool heldDecay_ = false;
};
