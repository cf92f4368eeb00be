#pragma once
#include <memory>

#include "engine/ui/Sprite.h"

// The track of the gift dash: chevron groups stacked from the bottom up with `gap` between them.
class GameLineReward : public engine::Sprite {
 public:
  static constexpr float kRunGap = 35;

  // A count below 1 gives an empty track.
  static std::shared_ptr<GameLineReward> create(int groupCount, float gap = kRunGap);
  const char* className() const override { return "GameLineReward"; }
  int getGroupCount() const { return static_cast<int>(getChildren().size()); }

 private:
  void init(int groupCount, float gap);
};
