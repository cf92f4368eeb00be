#include "app/net/netGameCommit.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/Network/CommitOutbox.h"
#include "app/Network/NetworkMsg.h"

std::string netGameCommit::gameCommit(double score, int gold, int taskId) {
  return networkManager->outbox().post(score, gold, taskId);
}

void netGameCommit::send(const std::string& commitId, double score, int gold, NetworkManager::Settled settled) {
  networkManager->httpSend(NETWORK_GAMECOMMIT, {{"score", score}, {"gold", gold}, {"commitId", commitId}}, nullptr,
                           NetworkManager::Wait::kQuietly, std::move(settled));
}
