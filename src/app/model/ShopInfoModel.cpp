#include "app/model/ShopInfoModel.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/model/ServerBlock.h"

void ShopInfoModel::setShopList(const nlohmann::json& block) {
  if (auto statuses = serverBlock::statusesById(block)) shopListInfo = std::move(*statuses);
  else std::fprintf(stderr, "shops: unreadable block %s, statuses kept\n", serverBlock::brief(block).c_str());
}
