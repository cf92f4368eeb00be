/*
 * Sends a request with no payload or callback, under the wait lock.
 */
#include "app/net/netShopList.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/Network/NetworkManager.h"
#include "app/Network/NetworkMsg.h"

void netShopList::shopGetList() {
  networkManager->httpSend(NETWORK_SHOPLIST, nullptr, nullptr, NetworkManager::Wait::kUnderLock);
}
