// Achievements as a player meets them: entering the menu pays what the stored totals reach, one
// star commit and one reward dialog per task, never twice; the task list shows the marks.
#include <algorithm>
#include <set>

#include "app/Network/CommitOutbox.h"
#include "app/Network/NetworkManager.h"
#include "app/core/AppRes.h"
#include "app/core/ExtraConfig.h"
#include "app/mediator/TaskMediator.h"
#include "app/model/ReadWriter.h"
#include "app/model/TaskInfoModel.h"
#include "app/net/netPlayerInfo.h"
#include "app/views/common/TapGuard.h"
#include "app/views/prop/propGetRewardLayer.h"
#include "app/views/shop/shopBuySuccessDialog.h"
#include "app/views/task/TaskItem.h"
#include "app/views/task/TaskLayer.h"
#include "config/Base64.h"
#include "engine/platform/HttpClient.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "game/front/FrontFixture.h"
#include "support/NodeProbe.h"

namespace {

using S = GameConfig::sceneConfig;

// A test stores totals, says with expectCommits how many star requests it awaits, and calls
// enterMenu, which runs frames until they have arrived. The results are then read from three
// separate places: flagged() asks the task model, starCommits() the requests the server received,
// and closeRewardDialogs() the dialogs on screen.
class AchievementsTest : public FrontFixture {
 protected:
  void SetUp() override {
    FrontFixture::SetUp();
    answerData(nlohmann::json::object());
  }
  // Writes the stored values directly and checks nothing itself; the tasks are looked at when a
  // test next enters the menu.
  static void storeTotals(int bestScore, int deaths, int boostSeconds) {
    readWriter->setInteger("game_bestscore", bestScore);
    readWriter->setInteger("game_totaldeath", deaths);
    readWriter->setInteger("game_bestspeedup", boostSeconds);
  }
  // Enters the main menu with this login token and lets the star requests arrive.
  void enterMenu(const std::string& token = "token") {
    appModel->getGameInfoModel()->setGameToken(token);
    showScene(S::kSceneLogin);
    // Both halves are needed: before the first request has started nothing is outstanding either,
    // so that test alone could end the wait too early.
    frameUntil(
        [&] { return starCommits().size() >= expectedCommits_ && engine::HttpClient::outstandingRequests() == 0; });
    game->advance(0.1);
  }
  // The total counts from the start of the test, not from the last entry, because starCommits()
  // reads everything the server has seen. A total already met leaves enterMenu waiting only for
  // outstanding requests.
  void expectCommits(std::size_t total) { expectedCommits_ = total; }
  // The stars of every "/kwo/game_over" the server received, sorted (they may arrive in any order).
  std::vector<int> starCommits() const {
    std::vector<int> out;
    for (const auto& seen : server.seen()) {
      if (seen.path != "/kwo/game_over") continue;
      // A body that does not decode becomes JSON null, whose "score" is not 0, so the check below
      // fails instead of the request being passed over.
      auto payload = nlohmann::json::parse(Base64::decode(seen.body).value_or("null"));
      EXPECT_EQ(payload["score"], 0);
      out.push_back(payload["gold"].get<int>());
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  // The ids come in the order of the table's rows, which lets a test compare whole lists or take
  // back() as the last row reached.
  static std::vector<int> flagged() {
    std::vector<int> out;
    for (const auto& [id, row] : extraConfig->AchievementConfig().rows())
      if (appModel->getTaskInfoModel()->getCurrTaskInfoComplate(id) == 1) out.push_back(id);
    return out;
  }
  // Null when no dialog is open, so tests use the result as a yes or no too.
  std::shared_ptr<shopBuySuccessDialog> rewardDialog() const {
    return std::dynamic_pointer_cast<shopBuySuccessDialog>(view("ShopMediator", "buySuccessLayer"));
  }
  // The counts of the reward dialogs as the player closes them one by one with the OK button.
  std::vector<long long> closeRewardDialogs() {
    std::vector<long long> shown;
    for (int guard = 0; guard < 20; ++guard) {
      auto dialog = rewardDialog();
      if (!dialog) break;
      shown.push_back(dialog->getItemNum());
      // Each tap first waits out the guard time; a tap that did not close the dialog would put the
      // same count in the list again on the next round.
      game->advance(kRewardTapGuardSeconds);
      nodeProbe::tap(*game, *dialog->getOkButton());
      game->step();
    }
    return shown;
  }
  // Null both when the scene has no TaskMediator and when the mediator holds no open list.
  std::shared_ptr<TaskLayer> taskList() const {
    auto mediator = std::dynamic_pointer_cast<TaskMediator>(appView->getMediator("TaskMediator"));
    return mediator ? mediator->getTaskLayer() : nullptr;
  }
  // Reads the list straight after the event with no frame between, so it relies on the layer being
  // built while the event is dispatched.
  std::shared_ptr<TaskLayer> openTaskList() {
    eventDispatcher->dispatchCustomEvent(AppEvent::NTF_OPEN_TASKLAYER);
    return taskList();
  }

 private:
  // Stays 0 in a test that expects no payout.
  std::size_t expectedCommits_ = 0;
};

TEST_F(AchievementsTest, ATotalEqualToTheKeyCompletesTheTaskAndOneBelowDoesNot) {
  // The first task of each kind: 200 m (task 1), 5 deaths (task 9), 60 s of boost (task 15).
  storeTotals(199, 4, 59);
  enterMenu();
  EXPECT_TRUE(flagged().empty());
  EXPECT_TRUE(starCommits().empty());
  EXPECT_EQ(count(AppEvent::NTF_INIT_AUTOSTART_DATA), 1) << "a check with nothing new still reports";
  EXPECT_FALSE(rewardDialog()) << "and shows nothing";

  struct Kind {
    int score, deaths, boost, task, stars;
  };
  std::size_t commits = 0;
  // Each row lifts just one total to its key and keeps the earlier ones, so each pass adds one
  // task: 199 to 200, then 4 to 5, then 59 to 60. The flags and commits therefore grow to 1, 2 and
  // 3, while the dialogs closed in a pass show only the new reward.
  for (const Kind k : {Kind{200, 4, 59, 1, 100}, Kind{200, 5, 59, 9, 100}, Kind{200, 5, 60, 15, 500}}) {
    SCOPED_TRACE(k.task);
    storeTotals(k.score, k.deaths, k.boost);
    expectCommits(++commits);
    enterMenu();
    ASSERT_EQ(flagged().size(), commits);
    EXPECT_EQ(flagged().back(), k.task);
    EXPECT_EQ(starCommits().size(), commits);
    EXPECT_EQ(closeRewardDialogs(), std::vector<long long>{k.stars});
  }
}

TEST_F(AchievementsTest, NoCheckRunsWithoutALoginTokenOrOutsideTheMenu) {
  storeTotals(200, 0, 0);
  // The stored 200 is enough for task 1, so only the empty token can explain why nothing is
  // flagged or sent.
  enterMenu("");
  EXPECT_TRUE(flagged().empty());
  EXPECT_EQ(count(AppEvent::NTF_INIT_AUTOSTART_DATA), 0);
  EXPECT_TRUE(server.seen().empty());

  // The run scene registers the task list too, but checks nothing.
  appModel->getGameInfoModel()->setGameToken("token");
  showScene(S::kSceneGame);
  // Without the mediator the two checks below would hold for the wrong reason.
  ASSERT_TRUE(appView->getMediator("TaskMediator"));
  EXPECT_TRUE(flagged().empty());
  EXPECT_EQ(count(AppEvent::NTF_INIT_AUTOSTART_DATA), 0);

  // The next entry with the token finds it.
  expectCommits(1);
  enterMenu();
  EXPECT_EQ(flagged(), std::vector<int>{1});
  EXPECT_EQ(starCommits(), std::vector<int>{100});
}

TEST_F(AchievementsTest, SeveralTasksAtOnceGiveOneCommitAndOneDialogEachInRowOrder) {
  // 500 m reaches tasks 1 and 2, 20 deaths tasks 9 and 10, 120 s tasks 15 and 16.
  storeTotals(500, 20, 120);
  expectCommits(6);
  enterMenu();
  EXPECT_EQ(flagged(), (std::vector<int>{1, 2, 9, 10, 15, 16}));
  // Sorted by amount, unlike the dialogs below: tasks 1, 2, 9, 10, 15 and 16 pay 100, 300, 100,
  // 500, 500 and 1000 in row order.
  EXPECT_EQ(starCommits(), (std::vector<int>{100, 100, 300, 500, 500, 1000}));
  EXPECT_EQ(count(AppEvent::NTF_INIT_AUTOSTART_DATA), 1);
  // Each dialog opens when the previous one closes, in row order; then nothing more.
  EXPECT_EQ(closeRewardDialogs(), (std::vector<long long>{100, 300, 100, 500, 500, 1000}));
  EXPECT_FALSE(rewardDialog());
  // The last dialog closed must also leave the model's list of newly finished tasks empty, or a
  // later look at it would find old rewards.
  EXPECT_TRUE(appModel->getTaskInfoModel()->getCurrNewFinishedTask().empty());
}

TEST_F(AchievementsTest, APaidTaskIsNeverPaidAgainEvenAfterARestart) {
  storeTotals(200, 0, 0);
  expectCommits(1);
  enterMenu();
  ASSERT_EQ(starCommits(), std::vector<int>{100});
  closeRewardDialogs();

  // A better score of 300 still reaches task 1 alone, so this entry has a changed total but no new
  // task to pay.
  storeTotals(300, 0, 0);
  enterMenu();
  game->restart({"kSceneNone"});
  answerData(nlohmann::json::object());
  enterMenu();
  // The server's record still holds the payout from before the restart, so a second one would show
  // as {100, 100}.
  EXPECT_EQ(starCommits(), std::vector<int>{100});
  EXPECT_EQ(flagged(), std::vector<int>{1});
  EXPECT_FALSE(rewardDialog());
}

// Stars the network dropped wait in the outbox (and the dialog says they are coming); they go
// out again under the same id, so the server can pay them once.
TEST_F(AchievementsTest, ALostStarRequestLeavesTheTaskPaidAndTheDialogShown) {
  // A 500 answer with no body counts as not delivered, so the commit stays in the outbox; a
  // refusal in a proper answer, as in the next test, removes it.
  answerAll(500, "");
  storeTotals(200, 0, 0);
  expectCommits(1);
  enterMenu();
  EXPECT_EQ(flagged(), std::vector<int>{1}) << "the flag is stored before the stars are sent";
  EXPECT_EQ(closeRewardDialogs(), std::vector<long long>{100});
  enterMenu();
  // One entry after two visits to the menu: the second visit neither queued another payout nor
  // dropped the waiting one.
  ASSERT_EQ(networkManager->outbox().entries().size(), 1u);
  expectCommits(2);
  // The retry has to come by itself here, without another entry to the menu; it shows up as a
  // second request.
  frameUntil([&] { return starCommits().size() >= 2; });
  // Two requests with the same commitId fall together into one element, while a new id for the
  // retry would make the size 2.
  std::set<std::string> ids;
  for (const auto& seen : server.seen())
    if (seen.path == "/kwo/game_over")
      ids.insert(nlohmann::json::parse(Base64::decode(seen.body).value_or("null")).value("commitId", ""));
  EXPECT_EQ(ids.size(), 1u) << "tried again under its own id";
}

// Stars the server refused were never received: no dialog says so, and the refusal is final.
TEST_F(AchievementsTest, ARefusedPayoutShowsNoDialogAndIsNotSentAgain) {
  // The request itself succeeds and the refusal is the code 201 in the answer's body. The tasks
  // keep their flags all the same.
  answerAll(nlohmann::json{{"code", 201}, {"data", nlohmann::json::object()}});
  storeTotals(200, 5, 0);
  expectCommits(2);
  enterMenu();
  EXPECT_EQ(flagged(), (std::vector<int>{1, 9}));
  EXPECT_TRUE(closeRewardDialogs().empty());
  EXPECT_TRUE(networkManager->outbox().entries().empty());
  // Gives a retry five seconds of game time in which it would appear as a third request.
  game->advance(5);
  EXPECT_EQ(starCommits().size(), 2u);
}

TEST_F(AchievementsTest, TheListShowsEveryRowFromTheTopWithTheMarksAsTheyStoodWhenBuilt) {
  storeTotals(200, 0, 0);
  appModel->getGameInfoModel()->setGameToken("token");
  showScene(S::kSceneGame);
  // Reached during the run, not yet checked: no mark on the list the result screen opens.
  auto duringRun = openTaskList();
  ASSERT_TRUE(duringRun);
  const auto rows = extraConfig->AchievementConfig().size();
  ASSERT_EQ(duringRun->getItems().size(), rows);
  EXPECT_FALSE(duringRun->getItems()[0]->getReachMark());

  expectCommits(1);
  enterMenu();
  // The test's own pointer may still hold the old layer, so the mediator is asked, not duringRun.
  EXPECT_FALSE(taskList()) << "leaving the run scene closes its list";
  EXPECT_EQ(closeRewardDialogs(), std::vector<long long>{100});
  // This list is built after the menu's check, so it can show the mark the first one lacked.
  auto list = openTaskList();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->getPanel()->getPath(), "Common/bg_common.png");
  for (std::size_t i = 0; i < rows; ++i) {
    auto& row = *list->getItems()[i];
    SCOPED_TRACE(row.getTaskId());
    // The ids run from 1 without a gap, so the row at index i belongs to task i + 1.
    EXPECT_EQ(row.getTaskId(), static_cast<int>(i) + 1);
    EXPECT_EQ(row.getReachMark() != nullptr, i == 0);
    const auto& content = extraConfig->AchievementConfig().get(row.getTaskId()).content;
    EXPECT_TRUE(nodeProbe::shows(row, "Achievement/txt/" + content + ".png"));
    EXPECT_TRUE(nodeProbe::shows(row, "Shop/icon_star.png"));
    // The reached mark covers neither the text nor the reward.
    if (row.getReachMark()) {
      const auto mark = nodeProbe::screenBox(*row.getReachMark());
      // The row's frame picture and the mark itself are left out; each other child must stay clear
      // of the mark.
      for (const auto& part : row.getChildren())
        if (part != row.getReachMark() && part->dumpPicture() != "Achievement/frame_txt.png") {
          EXPECT_FALSE(nodeProbe::overlap(mark, nodeProbe::screenBox(*part))) << part->dumpPicture();
        }
    }
    if (i > 0) {
      // Y grows upwards, so a row further down the list has the smaller value.
      EXPECT_LT(row.getPositionY(), list->getItems()[i - 1]->getPositionY()) << "row 1 is at the top";
    }
  }
  // Shown from the top: row 1's frame ends at the top edge of the view.
  auto& scroll = *list->getScrollView();
  EXPECT_EQ(scroll.getContentOffset(), scroll.minContainerOffset());
  const auto view = nodeProbe::screenBox(scroll);
  const auto first = nodeProbe::screenBox(*list->getItems()[0]);
  // Boxes are in screen units but the row gap is in the list's own, so the ratio of the two widths
  // converts it. A list drawn at half its width gives 0.5 and halves the gap.
  const float scale = view.size.width / TaskLayer::kListSize.width;
  // Row 1's top edge plus one scaled gap must meet the view's top edge, within one unit for
  // rounding.
  EXPECT_NEAR(first.origin.y + first.size.height + TaskLayer::kRowGap * scale, view.origin.y + view.size.height, 1);
  // No empty band above row 1: the list reaches up to just below the title.
  const auto panel = nodeProbe::screenBox(*list->getPanel());
  EXPECT_LT(panel.origin.y + panel.size.height - (view.origin.y + view.size.height), 80 * scale);
  // Its one button closes it, with the click sound.
  EXPECT_TRUE(nodeProbe::shows(*list, "Achievement/title_achievement.png"));
  // The number of sounds so far is also the index of the next one, which is how the tap's sound is
  // picked out below.
  const auto soundsBefore = game->traceOf("sound").size();
  nodeProbe::tap(*game, *list->getCloseButton());
  game->step();
  EXPECT_FALSE(taskList());
  auto sounds = game->traceOf("sound");
  ASSERT_GT(sounds.size(), soundsBefore);
  EXPECT_EQ(sounds[soundsBefore].value("path", ""), AppRes::BG_ADD_POWER);
}

// Rewards a server answer names in "nowItem".
class RewardLayerTest : public AchievementsTest {
 protected:
  // A request whose answer carries this "nowItem" block.
  void receive(const nlohmann::json& nowItem) {
    answerData({{"nowItem", nowItem}});
    // Taken before the request, so that a second call in the same test waits for its own event and
    // is not satisfied by an earlier one.
    const int before = count(AppEvent::NTF_GET_PROP_REWARD_SUCCESS);
    netPlayerInfo::requestPlayerInfo();
    EXPECT_TRUE(frameUntil([&] { return count(AppEvent::NTF_GET_PROP_REWARD_SUCCESS) > before; }));
    game->step();
  }
  std::shared_ptr<propGetRewardLayer> rewardLayer() const {
    return std::dynamic_pointer_cast<propGetRewardLayer>(view("PropMediator", "propGetRewardLayer"));
  }
  // Counts the layers in the tip band itself, because rewardLayer() returns a single one and would
  // not reveal a second on top of it.
  std::size_t rewardLayersShown() const {
    std::size_t n = 0;
    for (auto& child : appView->getBand(GameConfig::appViewItemProperty::kTipGround)->getChildren())
      n += std::dynamic_pointer_cast<propGetRewardLayer>(child) != nullptr;
    return n;
  }
};

TEST_F(RewardLayerTest, StarsShowTheirCountAndAPlaneItsFiguresWithoutACount) {
  struct Case {
    nlohmann::json block;
    int item;
    std::string panel, picture;
    bool counted;
  };
  // The stars' count of 50 must show the x and the digit 5. The plane must show neither, but the
  // font of its figures instead.
  for (const Case& c : {Case{{{"1001", 50}}, 1001, "Getprops/bg_jinbi.png", "Shop/icon_star.png", true},
                        Case{{{"2", 1}}, 2, "Getprops/bg_get.png", "Shop/role_plane2.png", false}}) {
    SCOPED_TRACE(c.item);
    receive(c.block);
    auto layer = rewardLayer();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->getItemId(), c.item);
    EXPECT_EQ(layer->getBackGround()->dumpPicture(), c.panel);
    EXPECT_TRUE(nodeProbe::shows(*layer, c.picture));
    EXPECT_TRUE(nodeProbe::shows(*layer, "Getprops/title_get.png"));
    EXPECT_EQ(nodeProbe::shows(*layer, "Shop/x.png"), c.counted);
    EXPECT_EQ(nodeProbe::shows(*layer, "Shop/num1/5.png"), c.counted);
    EXPECT_EQ(nodeProbe::shows(*layer, "Property/font_1.png"), !c.counted);
    if (!c.counted) {
      EXPECT_TRUE(nodeProbe::shows(*layer, "Property/1/1.png")) << "speed 125";
    }
    // Closes the layer so that the next case starts without it.
    game->advance(kRewardTapGuardSeconds);
    nodeProbe::tap(*game, *layer->getOkButton());
    game->step();
  }
}

TEST_F(RewardLayerTest, ABlockWithSeveralEntriesShowsOneAndClosingShowsNothingMore) {
  // The JSON library keeps object keys sorted as text, so "1001" comes before "3" and the entry
  // shown is the last of the two.
  receive({{"1001", 50}, {"3", 1}});
  ASSERT_EQ(rewardLayersShown(), 1u);
  EXPECT_EQ(rewardLayer()->getItemId(), 3);
  game->advance(kRewardTapGuardSeconds);
  nodeProbe::tap(*game, *rewardLayer()->getCloseButton());
  // Leaves time for a layer for the other entry to open, which the count of 0 then rules out.
  game->advance(0.2);
  EXPECT_EQ(rewardLayersShown(), 0u);
}

TEST_F(RewardLayerTest, EitherButtonClosesTheLayerWithItsSoundAndNothingElse) {
  struct Case {
    const char* button;
    const char* sound;
  };
  for (const Case& c : {Case{"close", AppRes::BG_ADD_POWER}, Case{"ok", AppRes::BUTTON_CLOSE}}) {
    SCOPED_TRACE(c.button);
    receive({{"1001", 50}});
    auto layer = rewardLayer();
    ASSERT_TRUE(layer);
    const auto requests = server.seen().size();
    const auto sounds = game->traceOf("sound").size();
    game->advance(kRewardTapGuardSeconds);
    // Counted after the guard time has passed, so events raised during the wait are not taken for
    // the tap's.
    const auto events = game->eventNames().size();
    // The name is made a std::string because comparing two char pointers with == would compare
    // addresses, not text.
    nodeProbe::tap(*game, std::string(c.button) == "ok" ? *layer->getOkButton() : *layer->getCloseButton());
    game->advance(0.2);
    EXPECT_FALSE(rewardLayer());
    EXPECT_EQ(server.seen().size(), requests);
    ASSERT_GT(game->traceOf("sound").size(), sounds);
    EXPECT_EQ(game->traceOf("sound")[sounds].value("path", ""), c.sound);
    EXPECT_EQ(game->eventNames().size(), events + 1) << "only the button's own click";
  }
}

TEST_F(RewardLayerTest, AServerRewardArrivingMidQueueLeavesTheAchievementDialogsToCome) {
  // Reaches tasks 1, 9 and 15, which pay 100, 100 and 500; the first dialog is left open while the
  // server's reward arrives.
  storeTotals(200, 5, 60);
  expectCommits(3);
  enterMenu();
  ASSERT_TRUE(rewardDialog());
  EXPECT_EQ(rewardDialog()->getItemNum(), 100);

  receive({{"2", 1}});
  ASSERT_TRUE(rewardLayer());
  EXPECT_EQ(rewardLayer()->getItemId(), 2);
  game->advance(kRewardTapGuardSeconds);
  nodeProbe::tap(*game, *rewardLayer()->getOkButton());
  game->step();
  EXPECT_FALSE(rewardLayer());
  // All three counts are still read, the first included, so closing the server's layer neither
  // closed the open dialog nor used up one that was waiting.
  EXPECT_EQ(closeRewardDialogs(), (std::vector<long long>{100, 100, 500}));
}

}  // namespace
