/*
 * Each test prepares the loopback server's reply, sends a request through the running game and
 * steps frames until that request's trace line appears, then checks what the answer did to models,
 * events, tips, the callback and the lock. An answer is Base64 text of a JSON record holding a
 * code and a data record of named blocks. The reply has to be set before the request goes out, and
 * a captured log has to span the frames in which the answer is handled.
 */
#include "app/Network/NetworkManager.h"
#include "app/core/AppEvent.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "app/model/ShopInfoModel.h"
#include "app/model/SignModel.h"
#include "app/model/UserInfoModel.h"
#include "app/net/netShopBuy.h"
#include "engine/core/EventDispatcher.h"
#include "game/network/NetworkFixture.h"

namespace {

using nlohmann::json;

// The name and the gold differ from what a fresh game holds ("未登陆" and 0), so either one shows
// whether the block was applied. The icon and the plane list are text, the list being JSON inside
// a string.
const json kUser = {{"id", 42},       {"name", "pilot"},   {"now_gold", 500}, {"icon", "3"},
                    {"now_plane", 2}, {"planes", "[1,2]"}, {"score", 900}};

class AnswerDispatchTest : public NetworkFixture {
 protected:
  // Runs on through the whole test without a reset, so looped tests compare it with its value
  // before the exchange. It is a member because the callback runs in a later frame, not inside
  // httpSend.
  int callbacks = 0;
  // Sends one request with a counting callback and returns its trace line.
  json exchange(const std::string& route = "/kwo/user") {
    networkManager->httpSend(route, nullptr, [this](const std::string& result) {
      EXPECT_EQ(result, "SUCC");
      ++callbacks;
    });
    // Calling httpSend directly does not raise the lock, so it is raised by hand; a test can then
    // see the end of the request take it down.
    lockingScene->show();
    return awaitHttp();
  }
};

// The body is the same good answer each time, so only the status can decide: 206 still runs the
// callback, 207 does not.
TEST_F(AnswerDispatchTest, SuccessStatusesAre200To206) {
  const json answer = {{"code", 0}, {"data", {{"user", kUser}}}};
  struct Case {
    int status;
    bool handled;
  };
  for (const Case c :
       {Case{200, true}, Case{203, true}, Case{206, true}, Case{207, false}, Case{500, false}, Case{404, false}}) {
    SCOPED_TRACE(c.status);
    answerAll(c.status, encodeAnswer(answer));
    const int before = callbacks;
    auto line = exchange();
    EXPECT_EQ(callbacks - before, c.handled ? 1 : 0);
    EXPECT_EQ(line["status"], c.status);
    EXPECT_FALSE(lockShown());
    EXPECT_TRUE(tips().empty());
  }
}

TEST_F(AnswerDispatchTest, NoContentIsTakenAsAnAnswerNotAsATransportFailure) {
  // A 204 carries no body on the wire, so its (empty) text goes to the decoder like any answer.
  answerAll(204, encodeAnswer({{"code", 0}, {"data", json::object()}}));
  // The log is what separates the two outcomes here, since the lock comes down after a transport
  // failure too.
  testing::internal::CaptureStdout();
  auto line = exchange();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(line["status"], 204);
  EXPECT_EQ(out.find("网络连接失败"), std::string::npos);
  EXPECT_FALSE(lockShown());
}

TEST_F(AnswerDispatchTest, RefusalShowsTheCodesTipAndNothingElse) {
  // The refusal carries a usable user block on purpose: the name staying at its fresh value shows
  // that a refused answer's data is not applied.
  answerAll(json{{"code", 3003}, {"data", {{"user", kUser}}}});
  const int updates = count(AppEvent::NTF_UPDATE_USERINFO);
  auto line = exchange();
  EXPECT_EQ(tips(), std::vector<std::string>{"物品数量不足无法使用"});
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(appModel->getUserInfoModel()->getUserInfo().userName, "未登陆");
  EXPECT_EQ(count(AppEvent::NTF_UPDATE_USERINFO), updates);
  EXPECT_FALSE(lockShown());
  EXPECT_EQ(line["code"], "3003");
}

TEST_F(AnswerDispatchTest, CodesTheTableLacksAreLoggedWithoutTip) {
  for (const json& code : {json(4242), json(nullptr), json("abc")}) {
    SCOPED_TRACE(code.dump());
    json answer = {{"data", {{"user", kUser}}}};
    // The null case leaves the key out altogether, and the log then prints the word null as the
    // code.
    if (!code.is_null()) answer["code"] = code;
    answerAll(answer);
    testing::internal::CaptureStdout();
    exchange();
    const std::string out = testing::internal::GetCapturedStdout();
    // dump() would put quotes around a text code, while the log prints it bare: abc, not "abc".
    const std::string shown = code.is_null() ? "null" : code.is_string() ? code.get<std::string>() : code.dump();
    EXPECT_NE(out.find("配置表errorCode.xlsx不存在id = " + shown + " !"), std::string::npos) << out;
    EXPECT_TRUE(tips().empty());
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(lockShown());
  }
}

TEST_F(AnswerDispatchTest, UnknownBlockIsWarnedAndTheRestProceeds) {
  answerAll(json{{"code", 0}, {"data", {{"weather", "fine"}, {"user", kUser}}}});
  testing::internal::CaptureStdout();
  auto line = exchange();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("警告：没有找到消息对应的处理方法: weather"), std::string::npos);
  EXPECT_EQ(appModel->getUserInfoModel()->getUserInfo().userName, "pilot");
  EXPECT_EQ(callbacks, 1);
  // A json record keeps its keys sorted, so "user" comes first although "weather" was written
  // first. The trace lists the unknown block as well.
  EXPECT_EQ(line["blocks"], json::array({"user", "weather"}));
}

TEST_F(AnswerDispatchTest, LevelBlocksAreDroppedWithoutDisturbingTheOthers) {
  const json level = {{"level", 1}, {"score", 10}, {"time", 5}, {"complete", 1}, {"star", 3}};
  // One list mixes a well-formed level with a text, so both kinds of entry must leave the user
  // block, its single update event and the callback untouched.
  answerAll(json{{"code", 0}, {"data", {{"level", level}, {"levels", {level, "junk"}}, {"user", kUser}}}});
  exchange();
  EXPECT_EQ(appModel->getUserInfoModel()->getUserInfo().coinNum, 500);
  EXPECT_EQ(count(AppEvent::NTF_UPDATE_USERINFO), 1);
  EXPECT_EQ(callbacks, 1);
}

TEST_F(AnswerDispatchTest, CalendarOpensWithTheDayAndFlagOfTheSameAnswer) {
  // Both start at values the answer does not contain, so a listener that never ran fails the test.
  // They are filled inside the listener because reading the model afterwards would not show an
  // event raised too early.
  int dayAtOpen = -1;
  bool overAtOpen = false;
  auto listener =
      eventDispatcher->addCustomEventListener(AppEvent::EVT_GET_SIGN_STATUS_SUCCESS, [&](engine::EventCustom&) {
        dayAtOpen = appModel->getSignModel()->getCurrSignDay();
        overAtOpen = appModel->getSignModel()->getHaveGetAllSignReward();
      });
  answerAll(json{{"code", 0}, {"data", {{"signList", {1, 1, 0, 2, 2, 2, 2}}, {"nowDay", "3"}, {"isSignOver", true}}}});
  exchange("/kwo/sign_list");
  // The lambda holds references to this test's locals, so it must go before they do; the game
  // lives on until TearDown.
  eventDispatcher->removeEventListener(listener);
  EXPECT_EQ(dayAtOpen, 3);
  EXPECT_TRUE(overAtOpen);
}

TEST_F(AnswerDispatchTest, ScreensOpenedByABlockSeeEveryBlockOfTheAnswer) {
  // The shop reopened by a purchase shows the stars of the same answer's "user" block, and the
  // purchase callback comes last.
  int goldAtOpen = -1;
  std::vector<std::string> order;
  auto opened = eventDispatcher->addCustomEventListener(AppEvent::NTF_OPEN_SHOPLAYER, [&](engine::EventCustom&) {
    goldAtOpen = appModel->getUserInfoModel()->getUserInfo().coinNum;
    order.push_back("shop");
  });
  auto bought = eventDispatcher->addCustomEventListener(AppEvent::NTF_SHOPBUY_SUCCESS,
                                                        [&](engine::EventCustom&) { order.push_back("bought"); });
  // "shops" sorts before "user", so opening the shop as soon as its own block is read would show
  // the old gold, 0, instead of 500.
  answerAll(json{{"code", 0}, {"data", {{"shops", {2, 1, 0, 0, 0, 0, 0, 0, 0, 0, -1}}, {"user", kUser}}}});
  // The module's own request is used instead of exchange(), because its callback raises the
  // purchase event whose place in the order is checked.
  netShopBuy::shopBuyRequest(2);
  awaitHttp();
  eventDispatcher->removeEventListener(opened);
  eventDispatcher->removeEventListener(bought);
  EXPECT_EQ(goldAtOpen, 500);
  EXPECT_EQ(order, (std::vector<std::string>{"shop", "bought"}));
  // Items count from 1: the list's first value, 2, is found under 1, and its second value is 1.
  EXPECT_EQ(appModel->getShopInfoModel()->getShopList().at(1), 2);
}

TEST_F(AnswerDispatchTest, MalformedAnswersNeverCrashOrKeepTheLock) {
  struct Case {
    const char* name;
    std::string body;
    bool callback;  // code 0 with a data record: the usable blocks count, the callback runs
  };
  // Text "0" counts as code 0, and known blocks of the wrong type are passed over without stopping
  // the callback. The deepest accepted case has 64 levels: two records plus 62 arrays. Deep bodies
  // are put together as text because json's dump() itself recurses once per level.
  const std::vector<Case> cases = {
      {"not Base64", "%%%not base64%%%", false},
      {"Base64 with a line break", encodeAnswer({{"code", 0}, {"data", json::object()}}) + "\n", false},
      {"Base64 of no JSON", Base64::encode("{\"code\":0,"), false},
      {"JSON array", encodeAnswer(json::array({1, 2})), false},
      {"JSON text", encodeAnswer("code"), false},
      {"data missing", encodeAnswer({{"code", 0}}), false},
      {"data a list", encodeAnswer({{"code", 0}, {"data", {1, 2}}}), false},
      {"data a text", encodeAnswer({{"code", 0}, {"data", "user"}}), false},
      {"code as text", encodeAnswer({{"code", "0"}, {"data", json::object()}}), true},
      {"code a record", encodeAnswer({{"code", {{"a", 1}}}, {"data", json::object()}}), false},
      {"blocks of the wrong shape",
       encodeAnswer({{"code", 0},
                     {"data",
                      {{"user", 5},
                       {"token", {{"t", 1}}},
                       {"shops", "x"},
                       {"signList", true},
                       {"nowDay", {1}},
                       {"isSignOver", "maybe"},
                       {"nowItem", 7},
                       {"userRank", {{"a", 1}}},
                       {"rankTop", "x"},
                       {"rankUser", 1},
                       {"task", {{"a", 1}}},
                       {"time", {1, 2}},
                       {"level", nullptr},
                       {"levels", 3}}}}),
       true},
      {"numbers as text",
       encodeAnswer(
           {{"code", 0}, {"data", {{"user", {{"id", "7"}, {"now_gold", "12"}, {"icon", "x"}, {"planes", "[1,"}}}}}}),
       true},
      {"deep nesting", Base64::encode(std::string(100000, '[') + std::string(100000, ']')), false},
      // Handlers print blocks they cannot read, and the tip path prints the code.
      {"deep nesting in a block",
       Base64::encode(R"({"code":0,"data":{"shops":)" + std::string(100000, '[') + std::string(100000, ']') + "}}"),
       false},
      {"deep nesting as the code",
       Base64::encode(R"({"code":)" + std::string(100000, '[') + std::string(100000, ']') + R"(,"data":{}})"), false},
      {"nesting within the cap",
       Base64::encode(R"({"code":0,"data":{"levels":)" + std::string(62, '[') + std::string(62, ']') + "}}"), true},
      {"huge body", std::string(3 * 1024 * 1024, 'A'), false},
  };
  // One game takes all the cases in turn, so a lock or a state left behind by one answer would
  // show up in the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    answerAll(200, c.body);
    const int before = callbacks;
    testing::internal::CaptureStdout();
    auto line = exchange();
    testing::internal::GetCapturedStdout();
    // A null line means that no request finished within awaitHttp's five seconds, so the remaining
    // checks would say nothing.
    ASSERT_FALSE(line.is_null());
    EXPECT_EQ(callbacks - before, c.callback ? 1 : 0);
    EXPECT_FALSE(lockShown());
  }
  // These totals cover the whole run of cases, including the answer whose "shops" is a text and
  // whose "signList" is a boolean.
  EXPECT_EQ(count(AppEvent::NTF_OPEN_SHOPLAYER), 0) << "an unreadable shop list opens no shop";
  EXPECT_EQ(count(AppEvent::EVT_GET_SIGN_STATUS_SUCCESS), 0);
  EXPECT_EQ(appModel->getGameInfoModel()->getGameToken(), "");
}

TEST_F(AnswerDispatchTest, TransportFailuresOnlyHideTheLock) {
  // A time-out: the server answers after the client stopped waiting.
  game.reset();
  // Set between the old game's end and the next boot, so that the new game starts with it. The 0.2
  // s limit runs out well before the reply, held back for 700 ms.
  gameSettings().httpReadTimeout = 0.2;
  boot(server.url());
  server.respond([](const LoopbackServer::Seen&) {
    return LoopbackServer::Reply{200, encodeAnswer({{"code", 0}, {"data", json::object()}}),
                                 std::chrono::milliseconds(700)};
  });
  testing::internal::CaptureStdout();
  auto timedOut = exchange();
  EXPECT_NE(testing::internal::GetCapturedStdout().find("网络连接失败"), std::string::npos);
  EXPECT_EQ(timedOut["status"], 0);
  EXPECT_FALSE(lockShown());

  // No server at all: every request fails at the transport level, in a later frame.
  game.reset();
  boot("none");
  lockingScene->show();
  networkManager->httpSend("/kwo/user", nullptr, [this](const std::string&) { ++callbacks; });
  // A failure reported from inside httpSend would have taken the lock down already; it has to
  // arrive with a later frame.
  EXPECT_TRUE(lockShown());
  auto refused = awaitHttp();
  EXPECT_EQ(refused["status"], 0);
  EXPECT_FALSE(lockShown());
  // The counter is not reset by the second boot, so this covers the time-out as well.
  EXPECT_EQ(callbacks, 0);
  EXPECT_TRUE(tips().empty());
}

TEST_F(AnswerDispatchTest, AnAnswerTrickledPastTheDeadlineFailsAndFreesTheLock) {
  game.reset();
  gameSettings().httpDeadline = 1.0;
  boot(server.url());
  // Each byte comes well within the read time-out; the whole never comes within the deadline.
  server.respond([](const LoopbackServer::Seen&) {
    return LoopbackServer::Reply{
        200, encodeAnswer({{"code", 0}, {"data", {{"user", kUser}}}}), {}, std::chrono::milliseconds(100)};
  });
  const auto sent = std::chrono::steady_clock::now();
  testing::internal::CaptureStdout();
  auto line = exchange();
  EXPECT_NE(testing::internal::GetCapturedStdout().find("网络连接失败"), std::string::npos);
  // Four seconds leave room for a slow machine, yet lie far below the time the full answer would
  // need.
  EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(4));
  // Status 0 marks a transport failure, even though the server was replying with 200.
  EXPECT_EQ(line["status"], 0);
  EXPECT_NE(line.value("failure", "").find("no whole answer within"), std::string::npos) << line.dump();
  EXPECT_FALSE(lockShown());
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(appModel->getUserInfoModel()->getUserInfo().coinNum, 0);
}

TEST_F(AnswerDispatchTest, TraceTellsWhetherATokenWasSentButNeverTheToken) {
  const std::string token = "secret-token-1234";
  answerAll(json{{"code", 0}, {"data", {{"token", token}}}});
  // The token is stored from this answer, so the request that fetched it went out without one and
  // the next request is the first to carry it.
  auto first = exchange("/login");
  EXPECT_EQ(first["token"], "absent");
  EXPECT_EQ(appModel->getGameInfoModel()->getGameToken(), token);
  answerAll(json{{"code", 0}, {"data", json::object()}});
  auto second = exchange();
  EXPECT_EQ(second["token"], "present");
  EXPECT_EQ(server.seen().back().token, token);
  EXPECT_EQ(second["route"], "/kwo/user");
  EXPECT_EQ(second["payload"], nullptr);
  // Looks through the records of every kind, not just the "http" ones, as the token passed through
  // both an answer and a request header.
  for (const auto& record : game->trace) EXPECT_EQ(record.dump().find(token), std::string::npos) << record.dump();
}

TEST_F(AnswerDispatchTest, RegisteringABlockKeyTwiceIsAProgrammingError) {
  // This style runs the test again in a new process instead of only forking, which matters in a
  // process with more than one thread. The game registers "user" itself at start, so a single
  // further call is already the second.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(networkManager->httpRegisteredHandle("user", [](const json&) {}), "重复注册处理函数！");
}

}  // namespace
