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

std::vector<std::string> GameMediator::listEventNames() { return {AppEvent::NTF_WATCH_VIDEO_END}; }

// A rewarded video watched to the end brings the plane back.
void GameMediator::handleEvent(engine::EventCustom& event) {
  if (event.getEventName() != AppEvent::NTF_WATCH_VIDEO_END) return;
  const auto& data = event.getUserData();
  if (!data.is_object() || data.value("Complete", 0) != 1) return;
  if (auto layer = getGameLayer()) layer->reliverFormGame();
}
