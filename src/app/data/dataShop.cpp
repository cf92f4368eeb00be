/*
 * Stores the plane statuses in ShopInfoModel and queues the shop's opening through
 * dispatchAfterBlocks; a block that statusesById cannot read changes nothing and opens nothing.
 */
#include "app/data/dataShop.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/Network/NetworkManager.h"
#include "app/core/AppEvent.h"
#include "app/data/BlockLog.h"
#include "app/model/AppModel.h"
#include "app/model/ServerBlock.h"
#include "app/model/ShopInfoModel.h"

void dataShop::shopGetListHandle(const nlohmann::json& block) {
  if (!acceptBlock(serverBlock::statusesById(block).has_value(), "shops")) return;
  appModel->getShopInfoModel()->setShopList(block);
  networkManager->dispatchAfterBlocks(AppEvent::NTF_OPEN_SHOPLAYER);
}
