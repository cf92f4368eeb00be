#include "app/model/RankRecord.h"

#include <nlohmann/json.hpp>

#include "app/model/RankModel.h"
#include "app/model/ServerBlock.h"

RankRecord rankRecordFromEntry(const nlohmann::json& entry) {
  using namespace serverBlock;
  RankRecord r;
  r.userId = integer<long long>(member(entry, "uid")).value_or(0);
  r.nickName = text(member(entry, "nickname"));
  r.score = number(member(entry, "score")).value_or(0);
  r.rank = integer<int>(member(entry, "ranking")).value_or(0);
  r.faceId = integer<int>(member(entry, "icon")).value_or(0);
  return r;
}

std::vector<RankRecord> sortedRankRecords(const nlohmann::json& entries) {
  std::vector<RankRecord> out;
  if (entries.is_array() || entries.is_object())
    for (auto& e : entries)
      if (e.is_object()) out.push_back(rankRecordFromEntry(e));
  RankModel::sortUserInfoByRankNun(out);
  return out;
}
