#pragma once

// The ids the static tables are checked against, for the game and the server alike; the game
// reads them as members of GameConfig.
namespace tableIds {

struct taskCategory {
  static constexpr int kTaskTypeFlyDistance = 1;
  static constexpr int kTaskDeathCount = 2;
  static constexpr int kTaskSpeedTime = 3;
};
struct trapProperty {
  static constexpr int kTrapPropertyDart = 1;
  static constexpr int kTrapTrack = 2;
  static constexpr int kTrapFlyStar = 3;
  static constexpr int kTrapAeroliteOne = 4;
  static constexpr int kTrapAeroliteTwo = 5;
  static constexpr int kSpineLeft = 6;
  static constexpr int kSpineRight = 7;
  static constexpr int kRocketLeft = 8;
  static constexpr int kRocketRight = 9;
};

}  // namespace tableIds
