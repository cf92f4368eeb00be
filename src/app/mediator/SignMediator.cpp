/*
 * Opens the sign-in layer when the sign status arrives and turns its clicks into reward requests.
 * The layer's own button claims the model's current day, while a day cell names its day in the
 * click. Opening always closes the previous layer first.
 */
#include "app/mediator/SignMediator.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/Network/RequestFeedback.h"
#include "app/core/AppEvent.h"
#include "app/core/GameConfig.h"
#include "app/model/AppModel.h"
#include "app/model/SignModel.h"
#include "app/net/netGetSignReward.h"
#include "app/views/AppView.h"
#include "app/views/hall/SignLayer.h"
#include "engine/core/EventDispatcher.h"

std::vector<std::string> SignMediator::listEventNames() {
  return {AppEvent::EVT_GET_SIGN_STATUS_SUCCESS, AppEvent::VIEW_BUTTON_CLICK};
}

void SignMediator::handleEvent(engine::EventCustom& event) {
  if (event.getEventName() == AppEvent::EVT_GET_SIGN_STATUS_SUCCESS) {
    openSignLayer();
    return;
  }
  const nlohmann::json& click = event.getUserData();
  // Clicks without an object payload are dropped, since value() would throw on them.
  if (!click.is_object()) return;
  const std::string className = click.value("className", "");
  const std::string action = click.value("action", "");
  if (className == "SignLayer" && action == "close") closeSignLayer();
  if (className == "SignLayer" && action == "get")
    netGetSignReward::getSignGift(appModel->getSignModel()->getCurrSignDay());
  // A cell click without a day passes 0 on to claimDay.
  if (className == "SignCell" && action == "getReward") claimDay(click.value("currDay", 0));
}

void SignMediator::claimDay(int day) {
  // Once the model says every reward is taken, the player gets a tip and no request goes out.
  if (appModel->getSignModel()->getHaveGetAllSignReward()) {
    requestFeedback::showTip(kAllTakenTip);
    return;
  }
  netGetSignReward::getSignGift(day);
}

void SignMediator::openSignLayer() {
  closeSignLayer();
  signLayer = openView("signLayer", GameConfig::appViewItemProperty::kDialogGround, [] { return SignLayer::create(); });
}

void SignMediator::closeSignLayer() {
  // The typed pointer and the keyed entry refer to the same layer, so both are cleared; calling
  // this with no layer open is harmless.
  if (auto layer = signLayer.lock()) layer->removeFromParent();
  signLayer.reset();
  deleteDefineView("signLayer");
}

void SignMediator::onRemove() {
  signLayer.reset();
  removeAllControllViews();
}
