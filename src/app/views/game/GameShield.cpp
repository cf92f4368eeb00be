#include "app/views/game/GameShield.h"

#include "app/views/game/GameAirPlane.h"
#include "engine/ui/Sprite.h"

GameShield::GameShield(const RunContext& run) : run_(run) {
  run_.events.on<RunEvent::RunHalted>([this](const RunEvent::RunHalted&) { run_.view.unschedule(scheduleNoEnemy); });
}

void GameShield::beginNoEnemyStatus() {
  run_.state.noEnemy = true;
  addNoEnemyBox();
  run_.view.unschedule(scheduleNoEnemy);
  // One end per start, so a finished shield never takes away a later protection.
  std::weak_ptr<engine::Node> weak = run_.view.weak();
  run_.view.scheduleOnce(
      [this, weak](float) {
        if (weak.lock()) NoEnemyTickEnd();
      },
      scheduleNoEnemy, kSeconds);
}

void GameShield::NoEnemyTickEnd() {
  // A bounce running now protects the plane itself and clears the flag at its own end.
  if (!run_.state.bouncing) run_.state.noEnemy = false;
  removeNoEnemyBox();
}

void GameShield::addNoEnemyBox() {
  removeNoEnemyBox();
  auto plane = run_.state.plane.lock();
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
