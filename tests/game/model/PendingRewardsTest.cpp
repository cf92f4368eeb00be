// Achievement rewards and server item rewards wait in two collections: a "nowItem" block that
// arrives while achievement dialogs are queued must neither drop those task ids nor feed item ids
// to the achievement lookup.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/model/PropModel.h"
#include "app/model/TaskInfoModel.h"

using nlohmann::json;

TEST(PendingRewards, ItemRewardArrivingMidQueueLeavesTheTaskQueueAlone) {
  TaskInfoModel tasks;
  PropModel props;
  tasks.setCurrNewFinishedTask({3, 5, 8});
  EXPECT_EQ(tasks.takeNextNewFinishedTask(), 3);

  props.setCurrPropRewardInfo(json::parse(R"({"1001": 50, "4": 1})"));
  EXPECT_EQ(tasks.getCurrNewFinishedTask(), (std::vector<int>{5, 8}));

  EXPECT_EQ(props.takeFirstPropReward(), (std::pair<int, int>{4, 1}));
  EXPECT_EQ(tasks.takeNextNewFinishedTask(), 5);
  EXPECT_EQ(tasks.takeNextNewFinishedTask(), 8);
  EXPECT_EQ(tasks.takeNextNewFinishedTask(), std::nullopt);
  EXPECT_EQ(props.takeFirstPropReward(), (std::pair<int, int>{1001, 50}));
  EXPECT_EQ(props.takeFirstPropReward(), std::nullopt);
}

TEST(PendingRewards, ANewTaskListReplacesTheQueueWithoutTouchingItemRewards) {
  TaskInfoModel tasks;
  PropModel props;
  props.setCurrPropRewardInfo(json::parse(R"([[1001, 20]])"));
  tasks.setCurrNewFinishedTask({2});
  tasks.setCurrNewFinishedTask({});
  EXPECT_EQ(tasks.takeNextNewFinishedTask(), std::nullopt);
  EXPECT_EQ(props.getCurrPropRewardInfo(), (std::map<int, int>{{1001, 20}}));
}
