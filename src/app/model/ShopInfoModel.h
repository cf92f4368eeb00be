#pragma once
#include <map>

#include <nlohmann/json_fwd.hpp>

// The plane statuses of the last shop list, and the shop id of the last purchase request.
class ShopInfoModel {
 public:
  // The "shops" block: GameConfig::shopAirStatus values by shop id, as an array (shop 1 first) or
  // an object keyed by shop id. It replaces every status; an unreadable block keeps the old ones.
  void setShopList(const nlohmann::json& block);
  // Shop id to status; a shop id missing from the last block has no status.
  const std::map<int, int>& getShopList() const { return shopListInfo; }
  void setCurrBuyShopId(int shopId) { currBuyShopId = shopId; }
  int getCurrBuyShopId() const { return currBuyShopId; }

 private:
  std::map<int, int> shopListInfo;
  int currBuyShopId = 1;
};
