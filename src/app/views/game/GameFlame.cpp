/*
 * Hangs a flame picture on a plane and changes its height 60 times a second, each flame keeping
 * its own direction of change.
 */
#include "app/views/game/GameFlame.h"

#include <string>

#include "engine/ui/Sprite.h"

float GameFlame::tailHeight(int planeType) {
  if (planeType == 1) return 60;
  if (planeType == 3) return 20;
  return 40;
}

// The test follows the scaling, so the limits are overshot: from 1 it runs 0.9, 0.81, then 0.891,
// 0.98, 1.078 and turns back.
void GameFlame::flicker(float& scaleY, bool& shrinking) {
  if (shrinking) {
    scaleY *= 0.9f;
    if (scaleY < 0.9f) shrinking = false;
  } else {
    scaleY *= 1.1f;
    if (scaleY > 1.0f) shrinking = true;
  }
}

std::shared_ptr<engine::Sprite> GameFlame::attachTo(engine::Node& plane, int planeType, int effect) {
  auto flame = engine::Sprite::create("Air/battle/effect_" + std::to_string(effect) + ".png");
  // With the anchor at the top, the flicker moves only the lower end.
  flame->setAnchorPoint({0.5f, 1});
  flame->setPosition(plane.getContentSize().width / 2, tailHeight(planeType));
  plane.addChild(flame);
  std::weak_ptr<engine::Node> weak = flame->weak();
  auto shrinking = std::make_shared<bool>(true);
  flame->schedule(
      [weak, shrinking](float) {
        auto node = weak.lock();
        if (!node) return;
        float scale = node->getScaleY();
        flicker(scale, *shrinking);
        node->setScaleY(scale);
      },
      "flicker", 1.0f / 60);
  return flame;
}
