/*
 * Stores the items just won in the prop model, then announces them.
 */
#include "app/data/dataProp.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/Network/NetworkManager.h"
#include "app/core/AppEvent.h"
#include "app/data/BlockLog.h"
#include "app/model/AppModel.h"
#include "app/model/PropModel.h"
#include "app/model/ServerBlock.h"

void dataProp::currGetPropHandle(const nlohmann::json& block) {
  // The parsed counts serve only as a test; the model receives the raw block.
  if (!acceptBlock(serverBlock::itemCounts(block).has_value(), "nowItem")) return;
  appModel->getPropModel()->setCurrPropRewardInfo(block);
  networkManager->dispatchAfterBlocks(AppEvent::NTF_GET_PROP_REWARD_SUCCESS);
}
