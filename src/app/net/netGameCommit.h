#pragma once

class netGameCommit {
 public:
  // Sends a run's score and stars (or an achievement's stars with a score of 0) without the
  // lock, so the result screen stays usable; its ranks arrive in the "userRank" block.
  static void gameCommit(double score, int gold);
};
