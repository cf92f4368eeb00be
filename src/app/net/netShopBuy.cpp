/*
 * Sends a purchase request and announces its success through an event.
 */
#include "app/net/netShopBuy.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/Network/NetworkManager.h"
#include "app/Network/NetworkMsg.h"
#include "app/core/AppEvent.h"
#include "app/model/AppModel.h"
#include "app/model/ShopInfoModel.h"
#include "engine/core/EventDispatcher.h"

void netShopBuy::shopBuyRequest(int shopId) {
  // The callback receives just a result string, so the shop id is put in the model first, to be
  // found there once the event goes out.
  appModel->getShopInfoModel()->setCurrBuyShopId(shopId);
  networkManager->httpSend(NETWORK_BUYGOODS, {{"shopItemId", shopId}}, shopBuyCallback,
                           NetworkManager::Wait::kUnderLock);
}

void netShopBuy::shopBuyCallback(const std::string& result) {
  if (result == HTTP_RESPONSE_SUCC) eventDispatcher->dispatchCustomEvent(AppEvent::NTF_SHOPBUY_SUCCESS);
}
