/*
 * Shows the logo layer and, once that layer calls back, starts the login and asks for the main
 * menu scene.
 */
#include "app/mediator/IntruduceMediator.h"

#include "app/Globals.h"
#include "app/core/AppEvent.h"
#include "app/core/GameConfig.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "app/net/netLogin.h"
#include "app/views/AppView.h"
#include "app/views/login/IntroduceLayer.h"
#include "engine/core/EventDispatcher.h"

void IntruduceMediator::onRegsiter() {
  // The layer's callback holds the mediator weakly, so a late call after the mediator is gone does
  // nothing.
  std::weak_ptr<Mediator> self = weak_from_this();
  openView("introduceLayer", GameConfig::appViewItemProperty::kBackGround, [self] {
    return IntroduceLayer::create([self] {
      if (auto m = self.lock()) static_cast<IntruduceMediator&>(*m).leaveLogo();
    });
  });
}

void IntruduceMediator::onRemove() { removeAllControllViews(); }

void IntruduceMediator::leaveLogo() {
  // A repeated callback must not log in or request the scene again.
  if (left_) return;
  left_ = true;
  netLogin::login();
  // SceneMediator reads the scene type from the model when the event arrives, so it is set first.
  appModel->getGameInfoModel()->setCurrSceneType(GameConfig::sceneConfig::kSceneLogin);
  eventDispatcher->dispatchCustomEvent(AppEvent::NTF_CHANGE_SCENE);
}
