#pragma once
#include <nlohmann/json_fwd.hpp>

// Blocks of the run-commit answer, and the next run's ticket.
class dataGameLevel {
 public:
  // "level": one level-progress record no screen reads; dropped.
  static void levelHandle(const nlohmann::json& block);
  // "userRank": the ranks around the player for the result screen.
  static void gameEndRankHandle(const nlohmann::json& block);
  // "run": the ticket for the next run ({"runId": text, "seed": number}).
  static void runTicketHandle(const nlohmann::json& block);
};
