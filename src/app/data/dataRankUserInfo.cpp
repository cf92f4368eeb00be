/*
 * Checks that each leaderboard block is an array and hands it whole to RankModel; a refused block
 * returns early, so the model keeps its earlier rows.
 */
#include "app/data/dataRankUserInfo.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/data/BlockLog.h"
#include "app/model/AppModel.h"
#include "app/model/RankModel.h"

void dataRankUserInfo::rankTopHandle(const nlohmann::json& block) {
  if (!acceptBlock(block.is_array(), "rankTop")) return;
  appModel->getRankModel()->setTopUsersRankInfo(block);
}

void dataRankUserInfo::rankHandle(const nlohmann::json& block) {
  if (!acceptBlock(block.is_array(), "rankUser")) return;
  appModel->getRankModel()->setNearUserRankInfo(block);
}
