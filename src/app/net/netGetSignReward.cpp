/*
 * Sends the claim under the wait lock with no callback, so no result is handled here.
 */
#include "app/net/netGetSignReward.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/Network/NetworkManager.h"
#include "app/Network/NetworkMsg.h"

void netGetSignReward::getSignGift(int day) {
  networkManager->httpSend(NETWORK_GET_SIGNGIFT, {{"dayNum", day}}, nullptr, NetworkManager::Wait::kUnderLock);
}
