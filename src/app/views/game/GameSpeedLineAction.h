#pragma once
#include <memory>

#include "engine/ui/Sprite.h"

// The speed stripes of the gift dash: stripe pictures stacked upward from y = 0.
class GameSpeedLineAction : public engine::Sprite {
 public:
  static constexpr const char* kStripePicture = "Air/battle/bg_speed.png";
  static constexpr float kWidth = 750;

  static std::shared_ptr<GameSpeedLineAction> create(int count);
  const char* className() const override { return "GameSpeedLineAction"; }

 private:
  void init(int count);
};
