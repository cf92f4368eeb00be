/*
 * Runs the request modules against the loopback server from one table of cases, each naming the
 * call, the expected route, payload and lock, and the visible effect of success. The same table
 * serves the accepted and the refused answer, so a new module needs only a new row. Cases share
 * one running game, which is why events and tips are compared with counts taken before each send.
 */
#include "app/core/AppEvent.h"
#include "app/model/AppModel.h"
#include "app/model/RankModel.h"
#include "app/model/ShopInfoModel.h"
#include "app/net/netChangeUserInfo.h"
#include "app/net/netGameCommit.h"
#include "app/net/netGetSignReward.h"
#include "app/net/netGetSignStatus.h"
#include "app/net/netPlayerInfo.h"
#include "app/net/netRankUserInfo.h"
#include "app/net/netShopBuy.h"
#include "app/net/netShopList.h"
#include "game/network/NetworkFixture.h"

namespace {

using nlohmann::json;

struct ModuleCase {
  const char* name;
  // Held as a function so that the request goes out when its case is reached, not when the table
  // is built.
  std::function<void()> send;
  std::string route;
  // Null stands for a request without parameters; it still has a body, the JSON word null in
  // Base64.
  json payload;
  bool showsLock;
  // What the callback does on success: an event, a tip, or nothing.
  std::string eventOnSuccess;
  std::string tipOnSuccess;
};

// Game commit is the one row that leaves the lock down. The profile row sends its icon number as
// text and its empty name as it is.
std::vector<ModuleCase> moduleCases() {
  return {
      {"player", [] { netPlayerInfo::requestPlayerInfo(); }, "/kwo/user", nullptr, true, "", ""},
      {"shop list", [] { netShopList::shopGetList(); }, "/kwo/shop_list", nullptr, true, "", ""},
      {"shop buy",
       [] { netShopBuy::shopBuyRequest(7); },
       "/kwo/shop_buy",
       {{"shopItemId", 7}},
       true,
       AppEvent::NTF_SHOPBUY_SUCCESS,
       ""},
      {"commit",
       [] {
         // Only the first three values reach the payload; the zero, false and empty ones after
         // them add no keys.
         netGameCommit::send({"run-1", 812.5, 35, 0, false, {}, {}}, nullptr);
       },
       "/kwo/game_over",
       {{"score", 812.5}, {"gold", 35}, {"commitId", "run-1"}},
       false,
       "",
       ""},
      {"ranking",
       [] { netRankUserInfo::rankUserInfoRequest(2); },
       "/kwo/ranking",
       {{"type", 2}},
       true,
       AppEvent::NTF_OPEN_RANK_LAYER,
       ""},
      {"profile",
       [] { netChangeUserInfo::changeUserInfo("", 3); },
       "/kwo//modify_name_or_icon",
       {{"name", ""}, {"icon", "3"}},
       true,
       "",
       "修改个人信息成功"},
      {"sign list", [] { netGetSignStatus::getSignStatus(); }, "/kwo/sign_list", nullptr, true, "", ""},
      {"sign gift", [] { netGetSignReward::getSignGift(5); }, "/kwo/day_sign", {{"dayNum", 5}}, true, "", ""},
  };
}

class RequestModulesTest : public NetworkFixture {};

TEST_F(RequestModulesTest, EachModuleSendsItsRoutePayloadAndLock) {
  answerAll(json{{"code", 0}, {"data", json::object()}});
  for (const auto& c : moduleCases()) {
    SCOPED_TRACE(c.name);
    const int eventsBefore = c.eventOnSuccess.empty() ? 0 : count(c.eventOnSuccess);
    const auto tipsBefore = tips().size();
    c.send();
    // Checked before any frame is stepped, so the module itself must raise the lock while sending.
    EXPECT_EQ(lockShown(), c.showsLock);
    auto line = awaitHttp();
    ASSERT_FALSE(line.is_null());
    EXPECT_FALSE(lockShown());

    const auto seen = server.seen().back();
    EXPECT_EQ(seen.path, c.route);
    EXPECT_EQ(seen.contentType, "application/json;charset=UTF-8");
    EXPECT_EQ(seen.token, "") << "no login yet: the token header is empty";
    const auto decoded = Base64::decode(seen.body);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(json::parse(*decoded), c.payload);
    if (c.payload.is_null()) {
      // Parsing would accept other spellings of the same value, so the exact body is compared too.
      EXPECT_EQ(seen.body, "bnVsbA==");
    }

    if (!c.eventOnSuccess.empty()) {
      EXPECT_EQ(count(c.eventOnSuccess), eventsBefore + 1);
    }
    if (!c.tipOnSuccess.empty()) {
      ASSERT_EQ(tips().size(), tipsBefore + 1);
      EXPECT_EQ(tips().back(), c.tipOnSuccess);
    }
  }
}

TEST_F(RequestModulesTest, ARefusalCallsNoModuleCallback) {
  answerAll(json{{"code", 1003}});
  for (const auto& c : moduleCases()) {
    // Modules without an event or a tip would show no difference between a callback that ran and
    // one that did not.
    if (c.eventOnSuccess.empty() && c.tipOnSuccess.empty()) continue;
    SCOPED_TRACE(c.name);
    const int eventsBefore = c.eventOnSuccess.empty() ? 0 : count(c.eventOnSuccess);
    c.send();
    ASSERT_FALSE(awaitHttp().is_null());
    if (!c.eventOnSuccess.empty()) {
      EXPECT_EQ(count(c.eventOnSuccess), eventsBefore);
    }
    ASSERT_FALSE(tips().empty());
    // For the profile row this also shows that the success tip was not added after the refusal's.
    EXPECT_EQ(tips().back(), "玩家金币不足");
  }
}

TEST_F(RequestModulesTest, ShopBuyAndRankingRememberWhatWasAskedBeforeTheAnswer) {
  answerAll(json{{"code", 0}, {"data", json::object()}});
  netShopBuy::shopBuyRequest(9);
  netRankUserInfo::rankUserInfoRequest(GameConfig::rankTag::kRankGold);
  // No frame has run since the two sends, so neither answer can have been handled yet: the values
  // come from the requests alone.
  EXPECT_EQ(appModel->getShopInfoModel()->getCurrBuyShopId(), 9);
  EXPECT_EQ(appModel->getRankModel()->getCurrRankType(), GameConfig::rankTag::kRankGold);
  // One wait for each of the two requests, so both are finished before the game is torn down.
  awaitHttp();
  awaitHttp();
}

}  // namespace
