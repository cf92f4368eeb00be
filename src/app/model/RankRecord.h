#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// A leaderboard record (the slots of GameConfig::rankProperty, by name).
struct RankRecord {
  long long userId = 0;
  std::string nickName;
  double score = 0;
  int rank = 0;
  int faceId = 0;
};

// Reads a server rank entry (uid, nickname, score, ranking, icon); numbers may come as text and
// unreadable fields keep their defaults.
RankRecord rankRecordFromEntry(const nlohmann::json& entry);
// Best rank first; equal ranks keep their order.
void sortByRank(std::vector<RankRecord>& records);
// One record per entry of the list, best rank first.
std::vector<RankRecord> sortedRankRecords(const nlohmann::json& entries);
