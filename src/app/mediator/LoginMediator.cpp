/*
 * Puts the main menu layer in the background band on registration and takes it down on removal.
 */
#include "app/mediator/LoginMediator.h"

#include "app/Globals.h"
#include "app/core/GameConfig.h"
#include "app/views/AppView.h"
#include "app/views/hall/LoginLayer.h"

void LoginMediator::onRegsiter() {
  openView("LoginLayer", GameConfig::appViewItemProperty::kBackGround, [] { return LoginLayer::create(); });
}

void LoginMediator::onRemove() { removeAllControllViews(); }
