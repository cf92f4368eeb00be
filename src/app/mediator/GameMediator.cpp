#include "app/mediator/GameMediator.h"

#include "app/Globals.h"
#include "app/core/GameConfig.h"
#include "app/views/AppView.h"
#include "app/views/game/GameLayer.h"

void GameMediator::onRegsiter() {
  auto layer = GameLayer::create();
  appView->addTo(GameConfig::appViewItemProperty::kGameGround, layer);
  addViewsToMediator("gameLayer", layer);
}

void GameMediator::onRemove() { removeAllControllViews(); }

std::shared_ptr<GameLayer> GameMediator::getGameLayer() const {
  return std::static_pointer_cast<GameLayer>(getControllView("gameLayer"));
}
