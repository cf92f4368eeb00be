#pragma once
#include <memory>

#include "engine/core/Node.h"

namespace engine {
class Sprite;
}

// The counter of stars collected in the run: a plus sign and a digit-picture number on the
// star background.
class GameFlyMoneyCell : public engine::Node {
 public:
  static constexpr float kPlusLeft = 75;
  static constexpr float kNumberCentreX = 168;

  static std::shared_ptr<GameFlyMoneyCell> create();
  const char* className() const override { return "GameFlyMoneyCell"; }

  // Replaces the number shown.
  void updatePropNum(int n);
  int getPropNum() const { return propNum; }
  const std::shared_ptr<engine::Node>& getNumLabel() const { return numLabel; }

 private:
  void init();
  int propNum = 0;
  std::shared_ptr<engine::Node> numLabel;
};
