/*
 * Checks the blocks that follow a committed run and stores them in the game info model. The ranks
 * also announce themselves through dispatchAfterBlocks(); the ticket is stored silently.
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
  networkManager->dispatchAfterBlocks(AppEvent::NTF_GET_GAME_END_RESULT_SUCCESS);
}

void dataGameLevel::runTicketHandle(const nlohmann::json& block) {
  // The order matters: contains() must come before operator[], which needs the key to exist in a
  // const object, and the type test before get(). A seed of -5, 1.5 or "5" refuses the whole
  // ticket.
  const bool fits = block.is_object() && block.contains("runId") && block["runId"].is_string() &&
                    !block["runId"].get<std::string>().empty() && block.contains("seed") &&
                    block["seed"].is_number_unsigned();
  if (!acceptBlock(fits, "run")) return;
  appModel->getGameInfoModel()->setRunTicket({block["runId"].get<std::string>(), block["seed"].get<std::uint64_t>()});
}
