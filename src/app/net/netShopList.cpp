/*
 * Requests the shop list with a null payload, then shows the lock, passing no callback.
 */
#include "app/net/netShopList.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/Network/NetworkManager.h"
#include "app/Network/NetworkMsg.h"
#include "app/Network/RequestFeedback.h"

void netShopList::shopGetList() {
  networkManager->httpSend(NETWORK_SHOPLIST, nullptr);
  requestFeedback::showLock();
}
