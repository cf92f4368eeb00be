// The run layer's parts and the operations the run controller calls on them.
#include "app/Globals.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "app/views/game/GameBounce.h"
#include "app/views/game/GameContacts.h"
#include "app/views/game/GameCourse.h"
#include "app/views/game/GameDeath.h"
#include "app/views/game/GameGiftDash.h"
#include "app/views/game/GameLayer.h"
#include "app/views/game/GameMagnet.h"
#include "app/views/game/GamePropPickups.h"
#include "app/views/game/GameShield.h"
#include "app/views/game/GameSpeed.h"
#include "app/views/game/GameStars.h"

void GameLayer::createRunParts() {
  course = std::make_shared<GameCourse>(*this);
  contacts = std::make_shared<GameContacts>(*this);
  bounce = std::make_shared<GameBounce>(*this);
  death = std::make_shared<GameDeath>(*this);
  speed = std::make_shared<GameSpeed>(*this);
  stars = std::make_shared<GameStars>(*this);
  magnet = std::make_shared<GameMagnet>(*this);
  shield = std::make_shared<GameShield>(*this);
  propPickups = std::make_shared<GamePropPickups>(*this);
  giftDash = std::make_shared<GameGiftDash>(*this);
}

void GameLayer::speedup(double seconds) { speed->speedup(seconds); }
void GameLayer::beginAdsorbFunction() { magnet->beginAdsorbFunction(); }
void GameLayer::beginNoEnemyStatus() { shield->beginNoEnemyStatus(); }
void GameLayer::hideFingerView() { propPickups->hideFingerView(); }
void GameLayer::reliverFormGame() { death->reliverFormGame(); }
bool GameLayer::controlsHeld() const { return appModel->getGameInfoModel()->getIsLineReward(); }

std::shared_ptr<engine::Node> GameLayer::getTrapContainerContainTagNode(int tag) const {
  for (const auto& weak : trapContainer) {
    auto node = weak.lock();
    if (node && node->getParent() == this && node->getTag() == tag) return node;
  }
  return nullptr;
}
