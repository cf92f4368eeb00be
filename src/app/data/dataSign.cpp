/*
 * Tests each sign-in block with the serverBlock reader for its shape, then gives SignModel the raw
 * block; a block that fails the test leaves the stored value alone.
 */
#include "app/data/dataSign.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/Network/NetworkManager.h"
#include "app/core/AppEvent.h"
#include "app/data/BlockLog.h"
#include "app/model/AppModel.h"
#include "app/model/ServerBlock.h"
#include "app/model/SignModel.h"

void dataSign::signStatusHandle(const nlohmann::json& block) {
  if (!acceptBlock(serverBlock::statusesById(block).has_value(), "signList")) return;
  appModel->getSignModel()->setCurrSignStatus(block);
  // Held back until the blocks are through, because nowDay and isSignOver may be stored after this
  // one.
  networkManager->dispatchAfterBlocks(AppEvent::EVT_GET_SIGN_STATUS_SUCCESS);
}

void dataSign::currSignDayHandle(const nlohmann::json& block) {
  if (!acceptBlock(serverBlock::integer<int>(block).has_value(), "nowDay")) return;
  appModel->getSignModel()->setCurrSignDay(block);
}

void dataSign::isSignRewardOverHandle(const nlohmann::json& block) {
  if (!acceptBlock(serverBlock::flag(block).has_value(), "isSignOver")) return;
  appModel->getSignModel()->setHaveGetAllSignReward(block);
}
