/*
 * Checks the sign-in blocks, stores them in the sign model and announces changes through
 * dispatchAfterBlocks(). Whether a day can be taken is learned from two blocks, the day list and a
 * flag of its own. Both end in noteSignOpen(), which raises its event only when setSignOpen()
 * returns true.
 */
#include "app/data/dataSign.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/Network/NetworkManager.h"
#include "app/core/AppEvent.h"
#include "app/core/GameConfig.h"
#include "app/data/BlockLog.h"
#include "app/model/AppModel.h"
#include "app/model/ServerBlock.h"
#include "app/model/SignModel.h"

namespace {
void noteSignOpen(bool open) {
  if (appModel->getSignModel()->setSignOpen(open)) networkManager->dispatchAfterBlocks(AppEvent::NTF_SIGN_OPEN_CHANGED);
}
}  // namespace

void dataSign::signStatusHandle(const nlohmann::json& block) {
  if (!acceptBlock(serverBlock::statusesById(block).has_value(), "signList")) return;
  SignModel& model = *appModel->getSignModel();
  model.setCurrSignStatus(block);
  bool open = false;
  // One day with its gift still to be taken is enough. The statuses are read back from the model,
  // so the block must be stored first.
  for (const auto& [day, status] : model.getCurrSignStatusInfo())
    open = open || status == GameConfig::giftGetStatus::kGiftNoget;
  noteSignOpen(open);
  networkManager->dispatchAfterBlocks(AppEvent::EVT_GET_SIGN_STATUS_SUCCESS);
}

void dataSign::currSignDayHandle(const nlohmann::json& block) {
  // The parsed number serves only as a test here; the model is given the block itself.
  if (!acceptBlock(serverBlock::integer<int>(block).has_value(), "nowDay")) return;
  appModel->getSignModel()->setCurrSignDay(block);
}

void dataSign::isSignRewardOverHandle(const nlohmann::json& block) {
  if (!acceptBlock(serverBlock::flag(block).has_value(), "isSignOver")) return;
  appModel->getSignModel()->setHaveGetAllSignReward(block);
}

void dataSign::signOpenHandle(const nlohmann::json& block) {
  const auto open = serverBlock::flag(block);
  if (!acceptBlock(open.has_value(), "signOpen")) return;
  noteSignOpen(*open);
}
