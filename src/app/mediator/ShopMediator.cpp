/*
 * Turns shop events into three views: the shop, the purchase dialog and the reward dialog. Each
 * has its own key, so opening a dialog leaves the shop in place, while reopening a view replaces
 * its older copy. Payload fields are read through helpers that turn missing or malformed numbers
 * into 0, and the dialogs check the id against the config tables before they open. Button clicks
 * arrive as one shared event and are sorted by class name and action.
 */
#include "app/mediator/ShopMediator.h"

#include <climits>
#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/core/AppEvent.h"
#include "app/core/ExtraConfig.h"
#include "app/core/GameConfig.h"
#include "app/model/AppModel.h"
#include "app/model/ShopInfoModel.h"
#include "app/net/netShopBuy.h"
#include "app/views/AppView.h"
#include "app/views/shop/shopBuyConfigDialig.h"
#include "app/views/shop/shopBuySuccessDialog.h"
#include "app/views/shop/shopLayer.h"
#include "engine/core/EventDispatcher.h"
#include "engine/log/Log.h"

namespace {
using Band = GameConfig::appViewItemProperty;
const char* const kShopSlot = "shopLayer";
const char* const kConfigSlot = "shopConfigLayer";
const char* const kSuccessSlot = "buySuccessLayer";

// A whole-number payload field, or 0 when it is missing or not a whole number.
long long wholeField(const nlohmann::json& payload, const char* key) {
  // find() on JSON that is not an object returns end(), so an event without a payload gives 0. A
  // string "12" or a fraction 12.5 gives 0 too.
  auto it = payload.find(key);
  return it != payload.end() && it->is_number_integer() ? it->get<long long>() : 0;
}
int idField(const nlohmann::json& payload, const char* key) {
  const long long id = wholeField(payload, key);
  // Without the range check an id such as 4294967297 would be cut down to 1 and name a different
  // row.
  return id >= INT_MIN && id <= INT_MAX ? static_cast<int>(id) : 0;
}
// Only an explicit false takes the buy button away.
bool offersBuy(const nlohmann::json& payload) {
  auto it = payload.find("showBuy");
  return it == payload.end() || *it != false;
}
}  // namespace

std::vector<std::string> ShopMediator::listEventNames() {
  return {AppEvent::NTF_OPEN_SHOPLAYER, AppEvent::NTF_CLOSE_SHOPLAYER, AppEvent::NTF_OPEN_SHOPCONFIG_LAYER,
          AppEvent::NTF_OPEN_GETPROP,   AppEvent::VIEW_BUTTON_CLICK,   AppEvent::NTF_SHOPBUY_SUCCESS};
}

void ShopMediator::handleEvent(engine::EventCustom& event) {
  const std::string& eventName = event.getEventName();
  const nlohmann::json& payload = event.getUserData();
  if (eventName == AppEvent::NTF_OPEN_SHOPLAYER)
    openShopLayer();
  else if (eventName == AppEvent::NTF_CLOSE_SHOPLAYER)
    closeShopLayer();
  else if (eventName == AppEvent::NTF_OPEN_SHOPCONFIG_LAYER)
    openShopConfigLayer(idField(payload, "shopid"), offersBuy(payload));
  else if (eventName == AppEvent::NTF_OPEN_GETPROP)
    openShopBuySuccessDialog(idField(payload, "itemIndex"), wholeField(payload, "itemNum"));
  else if (eventName == AppEvent::VIEW_BUTTON_CLICK)
    onButtonClick(payload);
  // NTF_SHOPBUY_SUCCESS: the answer's own blocks already refreshed the shop and the player.
}

void ShopMediator::onButtonClick(const nlohmann::json& payload) {
  // value() below throws on anything but an object, unlike the find() used by the field helpers.
  if (!payload.is_object()) return;
  const std::string className = payload.value("className", "");
  const std::string action = payload.value("action", "");
  if (className == "shopBuyConfigDialig" && action == "buy") {
    // The dialog closes as soon as the request is sent, without waiting for the answer.
    netShopBuy::shopBuyRequest(idField(payload, "shopid"));
    closeShopConfigLayer();
  } else if (className == "shopBuyConfigDialig" && action == "close") {
    closeShopConfigLayer();
  } else if (className == "shopBuySuccessDialog" && action == "close") {
    closeShopBuySuccessDialog();
    // Sent after the dialog has been taken down, so listeners find it already closed.
    eventDispatcher->dispatchCustomEvent(AppEvent::NTF_OPEN_AUTO_START);
  }
}

void ShopMediator::onRemove() { removeAllControllViews(); }

// The list is read from the model at each opening, and openView itself replaces a shop already
// shown.
void ShopMediator::openShopLayer() {
  openView(kShopSlot, Band::kDialogGround,
           [] { return shopLayer::create(appModel->getShopInfoModel()->getShopList()); });
}

void ShopMediator::closeShopLayer() { deleteDefineView(kShopSlot); }

void ShopMediator::openShopConfigLayer(int shopId, bool showBuy) {
  // Done before the table check, so an unknown shop id leaves no earlier purchase dialog on
  // screen.
  closeShopConfigLayer();
  if (!extraConfig->ShopConfig().contains(shopId)) {
    engine::log::warn("shop: no Shop row for shop id %d, no purchase dialog", shopId);
    return;
  }
  // Capturing by reference is fine here because openView calls the lambda before this method
  // returns.
  openView(kConfigSlot, Band::kDialogGround, [&] { return shopBuyConfigDialig::create(shopId, showBuy); });
}

void ShopMediator::closeShopConfigLayer() { deleteDefineView(kConfigSlot); }

void ShopMediator::openShopBuySuccessDialog(int itemId, long long count) {
  // As with the purchase dialog, the old one goes even when the new item id has no row.
  closeShopBuySuccessDialog();
  if (!extraConfig->ItemConfig().contains(itemId)) {
    engine::log::warn("shop: no Item row for item id %d, no reward dialog", itemId);
    return;
  }
  openView(kSuccessSlot, Band::kTipGround, [&] { return shopBuySuccessDialog::create(itemId, count); });
}

void ShopMediator::closeShopBuySuccessDialog() { deleteDefineView(kSuccessSlot); }
