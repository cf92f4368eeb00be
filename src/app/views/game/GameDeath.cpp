#include "app/views/game/GameDeath.h"

#include "app/Globals.h"
#include "app/core/AppEvent.h"
#include "app/core/MusicUtil.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "app/views/game/GameAirPlane.h"
#include "app/views/game/GameExplosion.h"
#include "app/views/game/GameLayer.h"
#include "engine/app/Director.h"
#include "engine/core/EventDispatcher.h"

namespace {
GameInfoModel& gameInfo() { return *appModel->getGameInfoModel(); }
}  // namespace

void GameDeath::destroy() {
  destroyed_ = true;
  musicUtil->playEffectMusic("Music/dead_bombom.mp3");
  gameInfo().setCurrGameFlyDistance(layer_.currFlyCount());
  gameInfo().setCurrGameScore(layer_.currFlyScore());
  gameInfo().addTotalGameScore(layer_.currFlyScore());
  gameInfo().addTotalGameDeath(1);
  GameExplosion::createBombAnimation(layer_);
  layer_.stopAllActions();
  layer_.closeAllListenersAndSchedule();
  layer_.dropBoostTimers();
  gameInfo().setCurrSpeedUpTime(layer_.currSpeedTime());
  gameInfo().setCurrGameGetCoinNum(layer_.currStarNum());
  engine::Director::get()->getEventDispatcher().dispatchCustomEvent(AppEvent::NTF_GAME_PLANE_DESTROYED);
  musicUtil->enableDeviceVibrate(kVibrateMilliseconds);
  layer_.setScoreVisible(false);
  layer_.hideFingerView();
  std::weak_ptr<engine::Node> weak = layer_.weak();
  layer_.scheduleOnce(
      [this, weak](float) {
        if (weak.lock()) popGameResult();
      },
      GameLayer::schedulePopGameResult, kPauseSeconds);
}

void GameDeath::popGameResult() {
  layer_.unschedule(GameLayer::schedulePopGameResult);
  gameInfo().addCurrGameDeathCount();
  const char* event = gameInfo().getCurrGameDeathCount() <= 1 ? AppEvent::NTF_OPEN_GAME_RELIVER_LAYER
                                                              : AppEvent::NTF_WATCH_INTERSTITIALAD;
  engine::Director::get()->getEventDispatcher().dispatchCustomEvent(event);
}

void GameDeath::reliverFormGame() {
  if (!destroyed_) return;
  destroyed_ = false;
  layer_.unschedule(GameLayer::schedulePopGameResult);
  // Whatever the destruction cut short must not leave the plane stuck.
  layer_.cancelBounce();
  layer_.finishInterruptedCountdown();
  layer_.finishInterruptedDash();
  layer_.stopAdSorbFunction();

  if (auto plane = layer_.airPlane()) {
    plane->setVisible(true);
    plane->setRotation(-plane->getRotation());
  }
  layer_.setScoreVisible(true);
  layer_.closePhysicsContact();
  layer_.addPhysicsContactCheck();
  layer_.beginNoEnemyStatus();
  addReliverScheduleCallback();
  layer_.armSteeringStep();
}

void GameDeath::addReliverScheduleCallback() {
  std::weak_ptr<engine::Node> weak = layer_.weak();
  layer_.schedule(
      [weak](float) {
        if (auto layer = std::static_pointer_cast<GameLayer>(weak.lock())) layer->movingBackGround();
      },
      GameLayer::scheduleMove, static_cast<float>(GameLayer::updateSpeed));
  layer_.addFlyDistance();
}
