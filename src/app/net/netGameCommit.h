#pragma once
#include <string>

#include "app/Network/CommitOutbox.h"
#include "app/Network/NetworkManager.h"

class netGameCommit {
 public:
  // A run's score and stars (or an achievement's stars with a score of 0, and the task it pays),
  // through the outbox: kept until the server has answered it for good. Returns its id.
  static std::string gameCommit(double score, int gold, int taskId = 0);
  // Sends one commit under its id, without the lock, so the result screen stays usable; its
  // ranks arrive in the "userRank" block. A run flown on a server ticket also carries the
  // ticket's id and the run's input log, which the server flies again before it credits or
  // ranks the run.
  static void send(const CommitOutbox::Entry& entry, NetworkManager::Settled settled);
};
