#pragma once
#include <memory>

#include "engine/ui/Sprite.h"

// A spike on a side wall: kSpineLeft (6) points right from a left wall, kSpineRight (7) left
// from a right wall. The picture sits with its bottom-left corner on the node's origin.
class GameAttachTrap : public engine::Sprite {
 public:
  // Throws std::invalid_argument for ids other than 6 and 7.
  static std::shared_ptr<GameAttachTrap> create(int trapId);
  const char* className() const override { return "GameAttachTrap"; }

  int getTrapId() const { return trapId; }
  const std::shared_ptr<engine::Sprite>& getTrapSprite() const { return trapSprite; }

 private:
  void init(int id);
  int trapId = 0;
  std::shared_ptr<engine::Sprite> trapSprite;
};
