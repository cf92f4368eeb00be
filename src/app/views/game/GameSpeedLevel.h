#pragma once
#include <memory>

#include "engine/core/Node.h"

namespace engine {
class Sprite;
}

// The speed level label: the speed picture, a "x" and the level's digits (1 to 5, not the
// multiplier).
class GameSpeedLevel : public engine::Node {
 public:
  static constexpr const char* kDigits = "Air/battle/num3/";

  static std::shared_ptr<GameSpeedLevel> create(int level);
  const char* className() const override { return "GameSpeedLevel"; }

  void updateCurrSpeedLabel(int level);
  int getCurrSpeedLevelType() const { return currSpeedLevelType; }

 private:
  void init(int level);
  int currSpeedLevelType = 1;
  std::shared_ptr<engine::Sprite> Bg;
  std::shared_ptr<engine::Sprite> mulLabel;
  std::shared_ptr<engine::Node> currSpeedLevelLabel;
};
