#include "app/net/netGameCommit.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/Network/NetworkManager.h"
#include "app/Network/NetworkMsg.h"
#include "config/Base64.h"

void netGameCommit::gameCommit(double score, int gold, const std::string& runId, const std::string& runLog) {
  nlohmann::json payload = {{"score", score}, {"gold", gold}};
  if (!runId.empty()) {
    payload["runId"] = runId;
    payload["log"] = Base64::encode(runLog);
  }
  networkManager->httpSend(NETWORK_GAMECOMMIT, payload);
}
