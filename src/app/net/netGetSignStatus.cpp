/*
 * Sends a bare request, without payload or callback, and holds the wait lock for it.
 */
#include "app/net/netGetSignStatus.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/Network/NetworkManager.h"
#include "app/Network/NetworkMsg.h"

void netGetSignStatus::getSignStatus() {
  networkManager->httpSend(NETWORK_GET_SIGNSTATUS, nullptr, nullptr, NetworkManager::Wait::kUnderLock);
}
