#include "app/views/game/GameShield.h"

#include "app/views/game/GameAirPlane.h"
#include "app/views/game/GameLayer.h"
#include "engine/ui/Sprite.h"

void GameShield::beginNoEnemyStatus() {
  layer_.setNoEnemy(true);
  addNoEnemyBox();
  layer_.unschedule(GameLayer::scheduleNoEnemy);
  // One end per start, so a finished shield never takes away a later protection.
  std::weak_ptr<engine::Node> weak = layer_.weak();
  layer_.scheduleOnce(
      [this, weak](float) {
        if (weak.lock()) NoEnemyTickEnd();
      },
      GameLayer::scheduleNoEnemy, kSeconds);
}

void GameShield::NoEnemyTickEnd() {
  // A bounce running now protects the plane itself and clears the flag at its own end.
  if (!layer_.refectFlying()) layer_.setNoEnemy(false);
  removeNoEnemyBox();
}

void GameShield::addNoEnemyBox() {
  removeNoEnemyBox();
  auto plane = layer_.airPlane();
  if (!plane) return;
  auto bubble = engine::Sprite::create(kBubblePicture);
  bubble->setAnchorPoint({0.5f, 1});
  const engine::Size size = plane->getContentSize();
  bubble->setPosition(size.width / 2, size.height + 20);
  plane->addChild(bubble);
  noEnemyBox = bubble;
}

void GameShield::removeNoEnemyBox() {
  if (auto bubble = noEnemyBox.lock()) bubble->removeFromParent();
  noEnemyBox.reset();
}
