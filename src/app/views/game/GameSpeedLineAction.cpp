/*
 * Stacks copies of one picture, each starting where the previous one ended; a count of zero or
 * less leaves no stripes and a content height of 0.
 */
#include "app/views/game/GameSpeedLineAction.h"

std::shared_ptr<GameSpeedLineAction> GameSpeedLineAction::create(int count) {
  auto stripes = std::make_shared<GameSpeedLineAction>();
  stripes->init(count);
  return stripes;
}

void GameSpeedLineAction::init(int count) {
  float height = 0;
  for (int i = 0; i < count; ++i) {
    auto stripe = engine::Sprite::create(kStripePicture);
    stripe->setAnchorPoint({0, 0});
    stripe->setPosition(0, height);
    addChild(stripe);
    height += stripe->getContentSize().height;
  }
  setContentSize({kWidth, height});
}
