/*
 * Sends score and gold without passing a callback, so no outcome is handled here.
 */
#include "app/net/netGameCommit.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/Network/NetworkManager.h"
#include "app/Network/NetworkMsg.h"

void netGameCommit::gameCommit(double score, int gold) {
  networkManager->httpSend(NETWORK_GAMECOMMIT, {{"score", score}, {"gold", gold}});
}
