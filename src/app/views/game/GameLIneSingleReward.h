#pragma once
#include <memory>

#include "engine/ui/Sprite.h"

// Three chevrons stacked from the bottom up (pictures 3, 2, 1), each next one starting
// `spacing` above the top of the one below; a negative spacing makes them overlap.
class GameLIneSingleReward : public engine::Sprite {
 public:
  static constexpr float kRunSpacing = -40;

  static std::shared_ptr<GameLIneSingleReward> create(float spacing = kRunSpacing);
  const char* className() const override { return "GameLIneSingleReward"; }

 private:
  void init(float spacing);
};
