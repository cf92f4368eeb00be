#pragma once
#include <nlohmann/json_fwd.hpp>

class dataProp {
 public:
  // "nowItem": the items just granted; shows the reward.
  static void currGetPropHandle(const nlohmann::json& block);
};
