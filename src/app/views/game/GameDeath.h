#pragma once

class GameLayer;

// The plane's destruction (the explosion, the run's results to the model, every run timer off,
// and 1 s later the event that lets the run controller offer a relive or end the run) and the
// relive after a rewarded video.
class GameDeath {
 public:
  static constexpr float kPauseSeconds = 1;
  static constexpr int kVibrateMilliseconds = 500;

  explicit GameDeath(GameLayer& layer) : layer_(layer) {}

  void destroy();
  void reliverFormGame();
  void addReliverScheduleCallback();
  bool isDestroyed() const { return destroyed_; }

 private:
  void popGameResult();
  void setPlaneBodyEnabled(bool enabled);
  GameLayer& layer_;
  bool destroyed_ = false;
};
