#include "app/mediator/GameMediator.h"

#include "app/Globals.h"
#include "app/core/AppEvent.h"
#include "app/core/GameConfig.h"
#include "app/views/AppView.h"
#include "app/views/game/GameLayer.h"
#include "engine/core/EventDispatcher.h"

#include <nlohmann/json.hpp>

void GameMediator::onRegsiter() {
  auto layer = GameLayer::create();
  appView->addTo(GameConfig::appViewItemProperty::kGameGround, layer);
  addViewsToMediator("gameLayer", layer);
}

void GameMediator::onRemove() { removeAllControllViews(); }

std::shared_ptr<GameLayer> GameMediator::getGameLayer() const {
  return std::static_pointer_cast<GameLayer>(getControllView("gameLayer"));
}

std::vector<std::string> GameMediator::listEventNames() {
  return {AppEvent::NTF_WATCH_VIDEO_END, AppEvent::NTF_PROP_USE_SUCCUSS, AppEvent::NTF_GAME_PROP_USE_END};
}

void GameMediator::handleEvent(engine::EventCustom& event) {
  auto layer = getGameLayer();
  if (!layer) return;
  const std::string& name = event.getEventName();
  const auto& data = event.getUserData();
  if (name == AppEvent::NTF_WATCH_VIDEO_END) {
    // A rewarded video watched to the end brings the plane back.
    if (data.is_object() && data.value("Complete", 0) == 1) layer->reliverFormGame();
  } else if (name == AppEvent::NTF_PROP_USE_SUCCUSS) {
    using P = GameConfig::propType;
    const int type = data.is_object() && data.contains("propType") && data["propType"].is_number_integer()
                         ? data["propType"].get<int>()
                         : P::kPropUnKnown;
    if (type == P::kPropSpeedUp) layer->speedup(5);
    else if (type == P::kPropAdsorb) layer->beginAdsorbFunction();
    else if (type == P::kPropNoEnemy) layer->beginNoEnemyStatus();
  } else if (name == AppEvent::NTF_GAME_PROP_USE_END) {
    layer->hideFingerView();
  }
}
