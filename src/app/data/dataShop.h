#pragma once
#include <nlohmann/json_fwd.hpp>

class dataShop {
 public:
  // "shops": the eleven plane statuses; opens (or refreshes) the shop.
  static void shopGetListHandle(const nlohmann::json& block);
};
