/*
 * Asks for the player with no payload, under the wait lock, and hands `settled` on to the network
 * manager.
 */
#include "app/net/netPlayerInfo.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/Network/NetworkManager.h"
#include "app/Network/NetworkMsg.h"

void netPlayerInfo::requestPlayerInfo(NetworkManager::Settled settled) {
  networkManager->httpSend(NETWORK_GETPLAYERINFO, nullptr, nullptr, NetworkManager::Wait::kUnderLock,
                           std::move(settled));
}
