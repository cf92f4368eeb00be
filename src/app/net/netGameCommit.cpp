/*
 * Posts results to the outbox and turns a single outbox entry into a request, passing `settled` on
 * with it.
 */
#include "app/net/netGameCommit.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/Network/NetworkMsg.h"

std::string netGameCommit::gameCommit(double score, int gold, int taskId) {
  return networkManager->outbox().post(score, gold, taskId);
}

void netGameCommit::send(const CommitOutbox::Entry& entry, NetworkManager::Settled settled) {
  nlohmann::json payload = {{"score", entry.score}, {"gold", entry.gold}, {"commitId", entry.id}};
  // With an empty run id the payload holds score, gold and commitId alone.
  if (!entry.runId.empty()) {
    payload["runId"] = entry.runId;
    payload["log"] = entry.log;
  }
  networkManager->httpSend(NETWORK_GAMECOMMIT, payload, nullptr, NetworkManager::Wait::kQuietly, std::move(settled));
}
