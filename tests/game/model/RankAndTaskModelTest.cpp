/*
 * Feeds server blocks straight to the rank and task models, without a booted game, and checks the
 * records they keep, with numbers given as text or as numbers.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/core/GameConfig.h"
#include "app/model/RankModel.h"
#include "app/model/TaskInfoModel.h"

using nlohmann::json;

TEST(RankModel, BothBoardsAreStoredBestRankFirst) {
  RankModel ranks;
  EXPECT_EQ(ranks.getCurrRankType(), GameConfig::rankTag::kRankScore);
  // Rank 2 comes first on purpose, so a board stored in arrival order would fail.
  const json entries = json::parse(R"([{"uid": 1, "nickname": "b", "score": 10, "ranking": 2, "icon": "3"},
                                       {"uid": 2, "nickname": "a", "score": 20, "ranking": 1, "icon": "1"}])");
  ranks.setTopUsersRankInfo(entries);
  ranks.setNearUserRankInfo(entries);
  for (const auto* list : {&ranks.getTopUsersRankInfo(), &ranks.getNearUserRankInfo()}) {
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0].rank, 1);
    EXPECT_EQ((*list)[0].nickName, "a");
    EXPECT_EQ((*list)[1].faceId, 3);
  }
  // A block that is no list empties the board, so old ranks are not kept.
  ranks.setTopUsersRankInfo(json("no board"));
  EXPECT_TRUE(ranks.getTopUsersRankInfo().empty());
}

TEST(TaskInfoModel, TaskBlockBecomesNumberedRecords) {
  TaskInfoModel tasks;
  tasks.setCurrTaskInfo(json::parse(R"([{"task_id": 11, "num": "3", "status": 0},
                                        {"task_id": "12", "num": 7, "status": 1}])"));
  const auto& records = tasks.getCurrTaskInfo();
  ASSERT_EQ(records.size(), 2u);
  // The number comes from the position in the block, counted from 1, and not from task_id.
  EXPECT_EQ(records[0].sortId, 1);
  EXPECT_EQ(records[0].taskId, 11);
  EXPECT_EQ(records[0].process, 3);
  EXPECT_EQ(records[1].sortId, 2);
  EXPECT_EQ(records[1].taskId, 12);
  EXPECT_EQ(records[1].status, 1);
}
