#pragma once
#include <nlohmann/json_fwd.hpp>

// Blocks of the leaderboard answer; the leaderboard opens on the request's callback.
class dataRankUserInfo {
 public:
  // "rankTop": the top of the board.
  static void rankTopHandle(const nlohmann::json& block);
  // "rankUser": the player and the neighbours.
  static void rankHandle(const nlohmann::json& block);
};
