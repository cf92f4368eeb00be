#pragma once
#include <map>
#include <optional>
#include <utility>

#include <nlohmann/json_fwd.hpp>

// The item reward of the last "nowItem" block, waiting to be shown. It is kept apart from the
// pending achievement rewards (TaskInfoModel), so item ids and task ids never mix.
class PropModel {
 public:
  // Item id to count, as an object keyed by item id or a list of [id, count] pairs. It replaces
  // the waiting reward; an unreadable block leaves nothing waiting rather than a stale reward.
  void setCurrPropRewardInfo(const nlohmann::json& block);
  std::map<int, int>& getCurrPropRewardInfo() { return currRewardInfo; }
  // Takes the first waiting (item id, count) out of the map.
  std::optional<std::pair<int, int>> takeFirstPropReward();

 private:
  std::map<int, int> currRewardInfo;
};
