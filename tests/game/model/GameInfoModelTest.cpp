// The run's records as the run layer, the result screen and the achievements see them, on a
// booted game with its real store.
#include <gtest/gtest.h>

#include "app/core/GameConfig.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "app/model/ReadWriter.h"
#include "app/model/TaskInfoModel.h"
#include "support/GameHarness.h"

using nlohmann::json;
using Prop = GameConfig::propType;

namespace {
// Looked up afresh on each call, so code after h.restart() does not hold on to a model from before
// it. A GameHarness has to exist first.
GameInfoModel& game() { return *appModel->getGameInfoModel(); }
}  // namespace

// Three pickups fit, oldest first. The fourth, a second SpeedUp, pushes out the first one and
// leaves NoEnemy, Adsorb, SpeedUp; using one takes from the end.
TEST(GameInfoModel, FourthStoredPickupDropsTheOldestAndUseTakesTheNewest) {
  GameHarness h("pickups");
  game().addPropToCurrSaved(Prop::kPropSpeedUp);
  game().addPropToCurrSaved(Prop::kPropNoEnemy);
  game().addPropToCurrSaved(Prop::kPropAdsorb);
  game().addPropToCurrSaved(Prop::kPropSpeedUp);
  EXPECT_EQ(game().getCurrSavedPropType(),
            (std::vector<int>{Prop::kPropNoEnemy, Prop::kPropAdsorb, Prop::kPropSpeedUp}));

  game().deleteLastPropOfSaved();
  EXPECT_EQ(game().getCurrSavedPropType(), (std::vector<int>{Prop::kPropNoEnemy, Prop::kPropAdsorb}));
  game().clearAllSavePropTtpe();
  // Removing from an empty list must do nothing.
  game().deleteLastPropOfSaved();
  EXPECT_TRUE(game().getCurrSavedPropType().empty());
}

TEST(GameInfoModel, BestValuesRiseOnlyAndKeepWholeUnits) {
  GameHarness h("best");
  game().setCurrGameScore(500);
  game().setCurrGameScore(812.7);
  EXPECT_EQ(game().getBestGameScore(), 812);
  EXPECT_DOUBLE_EQ(game().getCurrGameScore(), 812.7);
  // The same score again is above the stored 812 by its fraction, and the best must still read
  // 812.
  game().setCurrGameScore(812.7);
  EXPECT_EQ(game().getBestGameScore(), 812);
  // The current score follows every call, down as well as up; only the best value holds.
  game().setCurrGameScore(300);
  EXPECT_EQ(game().getBestGameScore(), 812);
  EXPECT_DOUBLE_EQ(game().getCurrGameScore(), 300);

  game().setCurrSpeedUpTime(7.9);
  game().setCurrSpeedUpTime(3);
  EXPECT_EQ(game().getBestSpeedUpTime(), 7);
}

// Whole seconds are kept, but a sum just short of a whole second through rounding counts as
// reached. The allowance must stay below one frame, about 0.0167 s: 239 frames are 3.983 s and
// give 3, and 17999 give 299.
TEST(GameInfoModel, BoostTimeAddedUpFrameByFrameKeepsTheSecondsFlown) {
  GameHarness h("boost-frames");
  struct Case {
    int frames;
    int stored;
  };
  // 240 frames of 1/60 s add up to a little under 4 in floating point.
  for (const Case c : {Case{239, 3}, Case{240, 4}, Case{3600, 60}, Case{18000, 300}, Case{17999, 299}}) {
    SCOPED_TRACE(c.frames);
    // The best only rises, so without this reset the 299 of the last case would be hidden by the
    // 300 before it.
    readWriter->setInteger("game_bestspeedup", 0);
    double seconds = 0;
    // Added step by step on purpose: a single multiplication would not gather the same rounding
    // error.
    for (int i = 0; i < c.frames; ++i) seconds += 1.0 / 60;
    game().setCurrSpeedUpTime(seconds);
    EXPECT_EQ(game().getBestSpeedUpTime(), c.stored);
  }
}

TEST(GameInfoModel, FreshInstallReadsTheDefaults) {
  GameHarness h("fresh");
  EXPECT_EQ(game().getBestGameScore(), 0);
  EXPECT_EQ(game().getTotalGameDeath(), 0);
  EXPECT_EQ(game().getBestSpeedUpTime(), 0);
  EXPECT_TRUE(game().getCurrMusicIsOn());
  EXPECT_TRUE(game().getCurrVibrateIsOn());
  EXPECT_EQ(game().getCurrVideoReliverCount(), 0);
  EXPECT_EQ(appModel->getTaskInfoModel()->getCurrTaskInfoComplate(1), 0);
}

TEST(GameInfoModel, RecordsAndSwitchesSurviveARestart) {
  GameHarness h("persist");
  game().setCurrMusicIsOn(false);
  game().setCurrGameScore(812.7);
  game().addTotalGameScore(812.7);
  game().addTotalGameScore(100.5);
  game().addTotalGameDeath(1);
  game().addTotalGameDeath(1);
  game().addCurrVideoReliverCount();
  appModel->getTaskInfoModel()->setCurrTaskIdHaveComplete(4);

  h.restart();
  EXPECT_FALSE(game().getCurrMusicIsOn());
  EXPECT_TRUE(game().getCurrVibrateIsOn());
  EXPECT_EQ(game().getBestGameScore(), 812);
  // The fraction goes at each addition, not at the end: 812.7 counts as 812, and adding 100.5
  // gives 912, while the full sum of 913.2 would give 913.
  EXPECT_EQ(game().getTotalGameScore(), 912);
  EXPECT_EQ(game().getTotalGameDeath(), 2);
  EXPECT_EQ(game().getCurrVideoReliverCount(), 1);
  EXPECT_EQ(appModel->getTaskInfoModel()->getCurrTaskInfoComplate(4), 1);
  EXPECT_EQ(appModel->getTaskInfoModel()->getCurrTaskInfoComplate(5), 0);
  // The run's own values start over with the process.
  EXPECT_DOUBLE_EQ(game().getCurrGameScore(), 0);
}

// Ids, scores, ranks and icons may be numbers or text. The input comes as ranks 5, 3, 4 and must
// be held as 3, 4, 5, so "c" moves from second place to first.
TEST(GameInfoModel, ResultRanksAreSortedByRankWithNumbersReadFromText) {
  GameHarness h("ranks");
  game().setGameEndUsersRankInfo(json::parse(R"([
    {"uid": 7, "nickname": "e", "score": 50, "ranking": 5, "icon": "2"},
    {"uid": "8", "nickname": "c", "score": "90.5", "ranking": "3", "icon": "4"},
    {"uid": 9, "nickname": "d", "score": 70, "ranking": 4, "icon": 1}])"));
  const auto& ranks = game().getGameEndUsersRankInfo();
  // Stops the test before the indexing below if an entry was dropped.
  ASSERT_EQ(ranks.size(), 3u);
  EXPECT_EQ(ranks[0].rank, 3);
  EXPECT_EQ(ranks[1].rank, 4);
  EXPECT_EQ(ranks[2].rank, 5);
  EXPECT_EQ(ranks[0].userId, 8);
  EXPECT_EQ(ranks[0].nickName, "c");
  EXPECT_DOUBLE_EQ(ranks[0].score, 90.5);
  EXPECT_EQ(ranks[0].faceId, 4);
}
