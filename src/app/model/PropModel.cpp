/*
 * Keeps the latest item reward as a map that each block replaces whole and the reader empties
 * entry by entry.
 */
#include "app/model/PropModel.h"

#include <nlohmann/json.hpp>

#include "app/model/ServerBlock.h"
#include "engine/log/Log.h"

void PropModel::setCurrPropRewardInfo(const nlohmann::json& block) {
  auto counts = serverBlock::itemCounts(block);
  if (!counts) engine::log::warn("nowItem: unreadable block %s, no reward shown", serverBlock::brief(block).c_str());
  currRewardInfo = counts.value_or(std::map<int, int>{});
}

// The map is ordered by item id: {5:1, 2:10} gives (2, 10), then (5, 1), then nothing.
std::optional<std::pair<int, int>> PropModel::takeFirstPropReward() {
  if (currRewardInfo.empty()) return std::nullopt;
  auto first = *currRewardInfo.begin();
  currRewardInfo.erase(currRewardInfo.begin());
  return first;
}
