#pragma once
#include <string>

class netGameCommit {
 public:
  // Sends a run's score and stars (or an achievement's stars with a score of 0) without the
  // lock, so the result screen stays usable; its ranks arrive in the "userRank" block. A run
  // flown on a server ticket also carries the ticket's id and the run's input log, which the
  // server flies again before it credits or ranks the run.
  static void gameCommit(double score, int gold, const std::string& runId = {}, const std::string& runLog = {});
};
