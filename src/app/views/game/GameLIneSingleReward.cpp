/*
 * Stacks the chevrons while summing their heights, so that the finished content size can be used
 * to space whole groups.
 */
#include "app/views/game/GameLIneSingleReward.h"

#include <string>

std::shared_ptr<GameLIneSingleReward> GameLIneSingleReward::create(float spacing) {
  auto group = std::make_shared<GameLIneSingleReward>();
  group->init(spacing);
  return group;
}

void GameLIneSingleReward::init(float spacing) {
  // Picture 2 sets the width and the centre line for all three.
  const float width = engine::Sprite::create("Prop/bg_jiantou2.png")->getContentSize().width;
  float bottom = 0;
  for (int number = 3; number >= 1; --number) {
    auto chevron = engine::Sprite::create("Prop/bg_jiantou" + std::to_string(number) + ".png");
    chevron->setAnchorPoint({0.5f, 0});
    chevron->setPosition(width / 2, bottom);
    addChild(chevron);
    // The last chevron adds no spacing: three pictures 100 high at -40 give a height of 220.
    bottom += chevron->getContentSize().height + (number > 1 ? spacing : 0);
  }
  setContentSize({width, bottom});
}
