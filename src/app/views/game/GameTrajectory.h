#pragma once
#include <memory>

#include "engine/ui/Sprite.h"

// A course wall: a 70-unit-wide column of stones of the given length. The run gives it its
// anchor, rotation, tag, blinking and body.
class GameTrajectory : public engine::Sprite {
 public:
  static constexpr float kWidth = 70;

  // A length that is not positive gives an empty wall.
  static std::shared_ptr<GameTrajectory> create(float length);
  const char* className() const override { return "GameTrajectory"; }

  float getLength() const { return getContentSize().height; }
  // The inner node the stones are stacked in, from the bottom.
  const std::shared_ptr<engine::Node>& getTrajectorySquareSprite() const { return trajectorySquareSprite; }
  std::size_t getStoneCount() const;

 private:
  void init(float length);
  std::shared_ptr<engine::Node> trajectorySquareSprite;
};
