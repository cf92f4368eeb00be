/*
 * Plays the sign-in calendar and the score and gold boards through the game's own screens, against
 * the server running inside the same game. The fixture starts at the logo, waits for the login and
 * gives fresh looks at the open layers; taps go in through the harness and finish() waits for the
 * answers they cause. OtherPlayer talks to that server over its own connection, so the boards have
 * rivals to rank. A request the game sends has to be waited for before the next one is counted.
 */
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "app/core/AppEvent.h"
#include "app/core/ExtraConfig.h"
#include "app/core/GameConfig.h"
#include "app/mediator/PropMediator.h"
#include "app/mediator/RankMediator.h"
#include "app/mediator/SignMediator.h"
#include "app/model/AppModel.h"
#include "app/model/UserInfoModel.h"
#include "app/net/netGameCommit.h"
#include "app/views/AppView.h"
#include "app/views/common/CommonTip.h"
#include "app/views/common/SelectedBtns.h"
#include "app/views/common/TapGuard.h"
#include "app/views/hall/SignCell.h"
#include "app/views/hall/SignLayer.h"
#include "app/views/prop/propGetRewardLayer.h"
#include "app/views/rank/RankCell.h"
#include "app/views/rank/RankLayer.h"
#include "config/Base64.h"
#include "config/DeviceIds.h"
#include "e2e/ClientServerFixture.h"
#include "engine/core/Clock.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Sprite.h"
#include "support/NodeProbe.h"

namespace {

using nlohmann::json;
using Gift = GameConfig::giftGetStatus;

// Another player of the same server, speaking the game's protocol from elsewhere.
class OtherPlayer {
 public:
  // Logs in while token_ is still empty, so call() sends this one request without a token header.
  OtherPlayer(const std::string& serverUrl, int device) : http_(serverUrl) {
    const json login = call("/login", {{"type", 0}, {"device", kFirstWideDevice + device}, {"icon", "3"}});
    token_ = login["data"].value("token", "");
    id = login["data"].value("account", 0LL);
  }
  void fly(double metres, int stars) {
    // The run takes its time, which the server's flight budget counts.
    engine::Clock::advance(600);
    EXPECT_EQ(call("/kwo/game_over", {{"score", metres}, {"gold", stars}})["code"], 0);
  }
  void signIn(int day) { EXPECT_EQ(call("/kwo/day_sign", {{"dayNum", day}})["code"], 0); }
  long long id = 0;

 private:
  // Payload and answer are both JSON wrapped in Base64. No answer, a status other than 200 or text
  // that does not decode becomes code -1, which fails the callers' check for 0.
  json call(const std::string& route, const json& payload) {
    httplib::Headers headers;
    if (!token_.empty()) headers.emplace("token", token_);
    auto res = http_.Post(route, headers, Base64::encode(payload.dump()), "application/json;charset=UTF-8");
    if (!res || res->status != 200) return json{{"code", -1}};
    auto text = Base64::decode(res->body);
    return text ? json::parse(*text, nullptr, false) : json{{"code", -1}};
  }
  // A client apart from the game's, so these requests stay out of the http trace that finish()
  // counts.
  httplib::Client http_;
  std::string token_;
};

// A player launches the game with its own server and opens the calendar and the boards from the
// menu.
class CalendarAndBoardsTest : public ClientServerTest {
 protected:
  // Replaces the base SetUp, which starts at kSceneNone: with no scene given, the game begins at
  // the logo and logs in by itself.
  void SetUp() override {
    gameSettings().server = "embedded";
    game = std::make_unique<GameHarness>("calendar-and-boards", false);
    game->start();
  }
  std::vector<std::string> tips() const {
    std::vector<std::string> out;
    for (auto& child : appView->getBand(GameConfig::appViewItemProperty::kTipGround)->getChildren())
      if (auto tip = std::dynamic_pointer_cast<CommonTip>(child)) out.push_back(tip->getLabel()->getString());
    return out;
  }
  // The logo hands over to the menu and logs in.
  void reachTheMenu() {
    finish(2);
    // The name compared with is the one held before login. A failed ASSERT leaves only this
    // helper, so playerId then stays 0.
    ASSERT_NE(appModel->getUserInfoModel()->getUserInfo().userName, "未登陆");
    playerId = appModel->getUserInfoModel()->getUserInfo().userId;
  }
  // For taps that cause exactly one request. Without an answer in time it returns a null json, and
  // finish() has already recorded the failure.
  json tapAndFinish(const engine::Node& node) {
    nodeProbe::tap(*game, node);
    auto lines = finish(1);
    return lines.empty() ? json() : lines[0];
  }
  // Asks the mediator each time, since a successful claim replaces the layer and closing it leaves
  // null.
  std::shared_ptr<SignLayer> calendar() const {
    return std::dynamic_pointer_cast<SignMediator>(appView->getMediator("SignMediator"))->getSignLayer();
  }
  std::shared_ptr<RankLayer> board() const {
    return std::dynamic_pointer_cast<RankMediator>(appView->getMediator("RankMediator"))->getRankLayer();
  }
  // The players of the drawn rows, top to bottom, and which rows are drawn as the player's own.
  std::vector<long long> rowPlayers(bool ownOnly = false) const {
    std::vector<long long> out;
    // Both lists of the board hang under this one node, so a player standing in both comes out
    // twice.
    for (auto& child : board()->getContainNode()->getChildren())
      if (auto row = std::dynamic_pointer_cast<RankCell>(child); row && (!ownOnly || row->isOwnRow()))
        out.push_back(row->getUserId());
    return out;
  }

  long long playerId = 0;
};

TEST_F(CalendarAndBoardsTest, DayOneClaimedInTheCalendarIsTakenOnTheServer) {
  reachTheMenu();
  const int gold = appModel->getUserInfoModel()->getUserInfo().coinNum;

  ASSERT_TRUE(game->tapPicture("Hall/icon_qiandao.png"));
  finish(1);
  auto first = calendar();
  ASSERT_TRUE(first);
  // Sign info is keyed by day, from 1, while the cells count from 0: day 1 is at(1) here and cell
  // 0 below.
  EXPECT_EQ(first->getCurrSignInfo().at(1), Gift::kGiftNoget);
  EXPECT_TRUE(first->getClaimButton()->isEnabled());
  EXPECT_EQ(first->getCells()[0]->getDayLabel()->getPath(), "Sign/txt_1_2.png");

  // Day 1: 1888 stars.
  auto claim = tapAndFinish(*first->getCells()[0]->getButton());
  EXPECT_EQ(claim["route"], "/kwo/day_sign");
  EXPECT_EQ(claim["code"], "0") << claim.dump();
  auto after = calendar();
  ASSERT_TRUE(after);
  // A claim that succeeds brings a new calendar. The old one is still held by first, so its
  // address cannot have been reused.
  EXPECT_NE(after, first);
  EXPECT_TRUE(after->getCells()[0]->getDayShade());
  EXPECT_FALSE(after->getCells()[0]->getButton()->isEnabled());
  EXPECT_FALSE(after->getClaimButton()->isEnabled());
  // Only the claim was answered in between, so the wallet grew without asking for the player
  // again.
  EXPECT_EQ(appModel->getUserInfoModel()->getUserInfo().coinNum, gold + 1888);
  EXPECT_EQ(events(AppEvent::NTF_GET_PROP_REWARD_SUCCESS), 1);
  // The stars received show over the calendar until the player closes them.
  auto reward = std::dynamic_pointer_cast<PropMediator>(appView->getMediator("PropMediator"))->getPropGetRewardLayer();
  ASSERT_TRUE(reward);
  EXPECT_EQ(reward->getItemId(), 1001);
  EXPECT_EQ(reward->getItemNum(), 1888);
  // The reward lies over the calendar, so it is closed before another cell is tapped, once its
  // guard time has passed.
  game->advance(kRewardTapGuardSeconds);
  nodeProbe::tap(*game, *reward->getOkButton());

  // Another day on the same calendar day: the server says no, and the calendar stays.
  auto again = tapAndFinish(*after->getCells()[1]->getButton());
  EXPECT_EQ(again["route"], "/kwo/day_sign");
  ASSERT_NE(again["code"], "0");
  // The trace gives the code as text, while the error table is looked up by number; the single tip
  // must be that entry's message.
  const auto* message = extraConfig->ErrorConfig().find(std::stoi(again["code"].get<std::string>()));
  ASSERT_TRUE(message) << again.dump();
  EXPECT_EQ(tips(), std::vector<std::string>{message->msg});
  EXPECT_EQ(calendar(), after);
  EXPECT_EQ(appModel->getUserInfoModel()->getUserInfo().coinNum, gold + 1888);

  // Closed and opened afresh, the server still holds day 1 as taken.
  ASSERT_TRUE(game->tapPicture("Common/btn_close.png"));
  EXPECT_FALSE(calendar());
  ASSERT_TRUE(game->tapPicture("Hall/icon_qiandao.png"));
  finish(1);
  ASSERT_TRUE(calendar());
  EXPECT_EQ(calendar()->getCurrSignInfo().at(1), Gift::kGiftHaveGet);
  EXPECT_TRUE(calendar()->getCells()[0]->getDayShade());
}

TEST_F(CalendarAndBoardsTest, ThreePlayersStandInTheServersOrderOnBothBoards) {
  reachTheMenu();
  OtherPlayer far(gameSettings().GAME_LOGIN_SERVER_PORT, 901);
  OtherPlayer rich(gameSettings().GAME_LOGIN_SERVER_PORT, 902);
  far.fly(900, 100);
  rich.fly(500, 200);
  rich.signIn(1);                       // 1888 stars
  // Sent by the game itself, so finish(1) waits for this one only; it must be in before the board
  // is asked for.
  netGameCommit::gameCommit(700, 600);  // the player's own run
  finish(1);

  // Score: the farthest first; the player between the two, in both lists.
  ASSERT_TRUE(game->tapPicture("Hall/btn_rank.png"));
  finish(1);
  ASSERT_TRUE(board());
  const std::vector<long long> byScore = {far.id, playerId, rich.id};
  auto both = byScore;
  both.insert(both.end(), byScore.begin(), byScore.end());
  EXPECT_EQ(rowPlayers(), both);
  EXPECT_EQ(rowPlayers(true), (std::vector<long long>{playerId, playerId}));
  EXPECT_EQ(board()->getTopUserInfo()[0].score, 900);

  // Gold: the richest first.
  auto gold = tapAndFinish(*board()->getTabs()->getBtnContaniers().at(RankLayer::kGoldTab));
  EXPECT_EQ(gold["code"], "0");
  // Over equal starting wallets, rich has 200 + 1888 = 2088 stars, the player 600 and far 100: the
  // reverse of the score order.
  const std::vector<long long> byGold = {rich.id, playerId, far.id};
  both = byGold;
  both.insert(both.end(), byGold.begin(), byGold.end());
  EXPECT_EQ(rowPlayers(), both);
  EXPECT_EQ(rowPlayers(true), (std::vector<long long>{playerId, playerId}));
  EXPECT_TRUE(nodeProbe::shows(*board()->getContainNode(), "Shop/icon_star.png"));
}

}  // namespace
