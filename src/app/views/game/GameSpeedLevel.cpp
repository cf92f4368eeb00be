/*
 * Lays out picture, "x" and digits from left to right and resizes the node to fit them. The first
 * two are built once in init, while each level change replaces the digit group.
 */
#include "app/views/game/GameSpeedLevel.h"

#include "app/views/common/NumGroup.h"
#include "engine/ui/Sprite.h"

std::shared_ptr<GameSpeedLevel> GameSpeedLevel::create(int level) {
  auto label = std::make_shared<GameSpeedLevel>();
  label->init(level);
  return label;
}

void GameSpeedLevel::init(int level) {
  Bg = engine::Sprite::create("Air/battle/icon_speed.png");
  Bg->setAnchorPoint({0, 0});
  Bg->setPosition(0, 0);
  addChild(Bg);
  mulLabel = engine::Sprite::create(std::string(kDigits) + "x.png");
  mulLabel->setAnchorPoint({0, 0.5f});
  mulLabel->setPosition(Bg->getContentSize().width + 5, Bg->getContentSize().height / 2);
  addChild(mulLabel);
  // Has to come last: the digits are placed from the size and position of the other two sprites.
  updateCurrSpeedLabel(level);
}

void GameSpeedLevel::updateCurrSpeedLabel(int level) {
  currSpeedLevelType = level;
  if (currSpeedLevelLabel) currSpeedLevelLabel->removeFromParent();
  currSpeedLevelLabel = NumGroup::create(level, kDigits);
  const float left = mulLabel->getPositionX() + mulLabel->getContentSize().width;
  currSpeedLevelLabel->setAnchorPoint({0, 0.5f});
  currSpeedLevelLabel->setPosition(left, Bg->getContentSize().height / 2);
  addChild(currSpeedLevelLabel);
  // The width follows the digits, so a centred anchor stays centred after a change.
  setContentSize({left + currSpeedLevelLabel->getContentSize().width, Bg->getContentSize().height});
}
