#include "app/model/RankModel.h"

#include <algorithm>

void RankModel::sortUserInfoByRankNun(std::vector<RankRecord>& records) {
  std::stable_sort(records.begin(), records.end(),
                   [](const RankRecord& a, const RankRecord& b) { return a.rank < b.rank; });
}
