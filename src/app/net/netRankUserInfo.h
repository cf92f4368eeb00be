#pragma once
#include <string>

class netRankUserInfo {
 public:
  // kind: a GameConfig::rankTag member. The leaderboard opens on the callback.
  static void rankUserInfoRequest(int kind);
  static void rankUserInfoCallback(const std::string& result);
};
