/*
 * Puts a LoginLayer in the background band on registration and takes it down on removal, through
 * the view map of Mediator.
 */
#include "app/mediator/LoginMediator.h"

#include "app/Globals.h"
#include "app/core/GameConfig.h"
#include "app/views/AppView.h"
#include "app/views/hall/LoginLayer.h"

void LoginMediator::onRegsiter() {
  auto layer = LoginLayer::create();
  appView->addTo(GameConfig::appViewItemProperty::kBackGround, layer);
  addViewsToMediator("LoginLayer", layer);
}

void LoginMediator::onRemove() { removeAllControllViews(); }
