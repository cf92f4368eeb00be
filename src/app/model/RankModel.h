#pragma once
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/core/GameConfig.h"
#include "app/model/RankRecord.h"

// The two leaderboard lists of the last leaderboard answer.
class RankModel {
 public:
  // Rank entries of the "rankTop" / "rankUser" blocks.
  void setTopUsersRankInfo(const nlohmann::json& entries) { rankTopUsersInfo = sortedRankRecords(entries); }
  void setNearUserRankInfo(const nlohmann::json& entries) { nearUserRankInfo = sortedRankRecords(entries); }
  const std::vector<RankRecord>& getTopUsersRankInfo() const { return rankTopUsersInfo; }
  const std::vector<RankRecord>& getNearUserRankInfo() const { return nearUserRankInfo; }

  // Best rank first; equal ranks keep their order.
  static void sortUserInfoByRankNun(std::vector<RankRecord>& records);

  // A GameConfig::rankTag member.
  void setCurrRankType(int type) { currRankType = type; }
  int getCurrRankType() const { return currRankType; }

 private:
  std::vector<RankRecord> rankTopUsersInfo;
  std::vector<RankRecord> nearUserRankInfo;
  int currRankType = GameConfig::rankTag::kRankScore;
};
