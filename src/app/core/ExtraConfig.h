#pragma once
#include <memory>

#include "config/ConfigTables.h"

// The catalogue of the static tables (global `extraConfig`). The tables are checked as a whole
// when the catalogue is made; a fault raises ConfigInvalid before any screen exists.
class ExtraConfig {
 public:
  // The tables shipped with the game.
  static std::shared_ptr<ExtraConfig> create();
  explicit ExtraConfig(ConfigTables tables);

  const ItemTable& ItemConfig() const { return tables_.item; }
  const ShopTable& ShopConfig() const { return tables_.shop; }
  const TrajectoryTable& TrajectoryConfig() const { return tables_.trajectory; }
  const ObstacleTable& ObstacleConfig() const { return tables_.obstacle; }
  const SignTable& SignConfig() const { return tables_.sign; }
  const AchievementTable& AchievementConfig() const { return tables_.achievement; }
  const ErrorCodeTable& ErrorConfig() const { return tables_.errorCode; }

  // The endless course: segments 1 to N use rows 1 to N; after that the rows from the loop
  // start to N repeat, forever.
  int trajectoryLoopStart() const { return tables_.trajectoryLoopStart; }
  // The Trajectory row id of a segment number (from 1); a number below 1 raises the table's error.
  int trajectoryRowOfSegment(long long segment) const;

 private:
  ConfigTables tables_;
};
