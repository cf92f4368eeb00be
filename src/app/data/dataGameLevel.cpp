/*
 * Stores the ranks of a finished run in the game info model and announces them.
 */
#include "app/data/dataGameLevel.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/Network/NetworkManager.h"
#include "app/core/AppEvent.h"
#include "app/data/BlockLog.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"

void dataGameLevel::levelHandle(const nlohmann::json&) {}

void dataGameLevel::gameEndRankHandle(const nlohmann::json& block) {
  if (!acceptBlock(block.is_array(), "userRank")) return;
  appModel->getGameInfoModel()->setGameEndUsersRankInfo(block);
  // Asked for after the model is filled, so listeners find the new ranks there.
  networkManager->dispatchAfterBlocks(AppEvent::NTF_GET_GAME_END_RESULT_SUCCESS);
}
