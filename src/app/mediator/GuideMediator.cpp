/*
 * Shows the guide pictures in order and then switches to the run. Registration shows the first
 * picture, and the guide event moves on through the same method.
 */
#include "app/mediator/GuideMediator.h"

#include "app/Globals.h"
#include "app/core/AppEvent.h"
#include "app/core/GameConfig.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "app/model/GuideModel.h"
#include "app/net/netRunStart.h"
#include "app/views/AppView.h"
#include "app/views/guide/GuideMainGameLayer.h"
#include "engine/core/EventDispatcher.h"

GuideMediator::GuideMediator()
    : Mediator("GuideMediator"), guideGirlConfig(appModel->getGuideModel()->readGuideConfig()) {}

std::vector<std::string> GuideMediator::listEventNames() { return {AppEvent::NTF_SWITCH_NEXT_GUIDELAYER}; }

void GuideMediator::handleEvent(engine::EventCustom&) { switchNextGuideLayer(); }

void GuideMediator::onRegsiter() {
  // A run comes next: its ticket is asked for while the player reads the guide.
  netRunStart::ensureTicket();
  switchNextGuideLayer();
}

void GuideMediator::onRemove() { removeAllControllViews(); }

void GuideMediator::switchNextGuideLayer() {
  // With three pictures, calls one to three show them and leave the counter at 4, so the fourth
  // call changes scene. An empty list goes to the run at once.
  if (currGuidePicNum > guideGirlConfig.size()) {
    appModel->getGameInfoModel()->setCurrSceneType(GameConfig::sceneConfig::kSceneGame);
    eventDispatcher->dispatchCustomEvent(AppEvent::NTF_CHANGE_SCENE);
    return;
  }
  // openView runs the lambda before it returns, so the index is read before the increment below.
  openView("currGuideLayer", GameConfig::appViewItemProperty::kGameGround,
           [this] { return GuideMainGameLayer::create(guideGirlConfig[currGuidePicNum - 1]); });
  ++currGuidePicNum;
}
