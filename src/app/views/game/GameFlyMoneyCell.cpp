/*
 * Builds a star counter from pictures and swaps its number node at each update.
 */
#include "app/views/game/GameFlyMoneyCell.h"

#include "app/views/common/NumGroup.h"
#include "engine/ui/Sprite.h"

std::shared_ptr<GameFlyMoneyCell> GameFlyMoneyCell::create() {
  auto cell = std::make_shared<GameFlyMoneyCell>();
  cell->init();
  return cell;
}

void GameFlyMoneyCell::init() {
  auto background = engine::Sprite::create("Hall/icon_star.png");
  engine::Size size = background->getContentSize();
  // Must come before updatePropNum, which reads the height to centre the number.
  setContentSize(size);
  background->setAnchorPoint({0, 0});
  background->setPosition(0, 0);
  addChild(background);

  auto plus = engine::Sprite::create("Hall/num1/jia.png");
  plus->setAnchorPoint({0, 0.5f});
  plus->setPosition(kPlusLeft, size.height / 2);
  addChild(plus);
  updatePropNum(0);
}

void GameFlyMoneyCell::updatePropNum(int n) {
  propNum = n;
  // The old number is taken out first, or the two would overlap; the first call finds none.
  if (numLabel) numLabel->removeFromParent();
  numLabel = NumGroup::create(n, "Hall/num1/");
  numLabel->setAnchorPoint({0.5f, 0.5f});
  numLabel->setPosition(kNumberCentreX, getContentSize().height / 2);
  addChild(numLabel);
}
