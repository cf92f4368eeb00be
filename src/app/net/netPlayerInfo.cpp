/*
 * Requests the player's data with a null payload, then shows the lock, passing no callback.
 */
#include "app/net/netPlayerInfo.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/Network/NetworkManager.h"
#include "app/Network/NetworkMsg.h"
#include "app/Network/RequestFeedback.h"

void netPlayerInfo::requestPlayerInfo() {
  networkManager->httpSend(NETWORK_GETPLAYERINFO, nullptr);
  requestFeedback::showLock();
}
