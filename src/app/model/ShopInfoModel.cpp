/*
 * The block is read in full before the stored map is touched, so an unreadable one costs only a
 * logged warning.
 */
#include "app/model/ShopInfoModel.h"

#include <nlohmann/json.hpp>

#include "app/model/ServerBlock.h"
#include "engine/log/Log.h"

void ShopInfoModel::setShopList(const nlohmann::json& block) {
  if (auto statuses = serverBlock::statusesById(block))
    shopListInfo = std::move(*statuses);
  else
    engine::log::warn("shops: unreadable block %s, statuses kept", serverBlock::brief(block).c_str());
}
