#pragma once
#include <string>

#include "app/Network/NetworkManager.h"

class netGameCommit {
 public:
  // A run's score and stars (or an achievement's stars with a score of 0, and the task it pays),
  // through the outbox: kept until the server has answered it for good. Returns its id.
  static std::string gameCommit(double score, int gold, int taskId = 0);
  // Sends one commit under its id, without the lock, so the result screen stays usable; its
  // ranks arrive in the "userRank" block.
  static void send(const std::string& commitId, double score, int gold, NetworkManager::Settled settled);
};
