/*
 * Converts leaderboard JSON into records, reading each field through the serverBlock readers, and
 * sorts the finished list in place.
 */
#include "app/model/RankRecord.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/model/ServerBlock.h"

RankRecord rankRecordFromEntry(const nlohmann::json& entry) {
  using namespace serverBlock;
  RankRecord r;
  r.userId = integer<long long>(member(entry, "uid")).value_or(0);
  r.nickName = text(member(entry, "nickname"));
  r.score = number(member(entry, "score")).value_or(0);
  // An unreadable ranking becomes 0, which sorts ahead of rank 1.
  r.rank = integer<int>(member(entry, "ranking")).value_or(0);
  r.faceId = integer<int>(member(entry, "icon")).value_or(0);
  return r;
}

void sortByRank(std::vector<RankRecord>& records) {
  std::stable_sort(records.begin(), records.end(),
                   [](const RankRecord& a, const RankRecord& b) { return a.rank < b.rank; });
}

std::vector<RankRecord> sortedRankRecords(const nlohmann::json& entries) {
  std::vector<RankRecord> out;
  // A null or scalar block gives an empty list; for an object only the values are read and the
  // keys are ignored.
  if (entries.is_array() || entries.is_object())
    for (auto& e : entries)
      if (e.is_object()) out.push_back(rankRecordFromEntry(e));
  sortByRank(out);
  return out;
}
