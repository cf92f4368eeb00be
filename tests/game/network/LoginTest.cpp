#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "app/model/ReadWriter.h"
#include "app/model/UserInfoModel.h"
#include "app/net/netLogin.h"
#include "engine/core/Clock.h"
#include "game/network/NetworkFixture.h"

namespace {

using nlohmann::json;

TEST(DeviceId, IsTheTimesDigitsReversedFirstSixAsANumber) {
  struct Case {
    long long time;
    int device;
  };
  for (const Case c : {Case{1712345678, 876543}, Case{1712345670, 76543}, Case{1700000010, 10000},
                       Case{1700000000, 0}, Case{42, 24}}) {
    SCOPED_TRACE(c.time);
    EXPECT_EQ(netLogin::deviceIdFromTime(c.time), c.device);
  }
}

class LoginTest : public NetworkFixture {
 protected:
  // The payload of the last login the server saw.
  json loginPayload() {
    const auto seen = server.seen();
    for (auto r = seen.rbegin(); r != seen.rend(); ++r)
      if (r->path == "/login") return json::parse(*Base64::decode(r->body));
    return nullptr;
  }
  int stored(const char* key) { return readWriter->store().getIntegerForKey(key, 0); }
};

TEST_F(LoginTest, LoginStoresTheTokenThenFetchesThePlayerWithIt) {
  server.respond([](const LoopbackServer::Seen& s) {
    json data = s.path == "/login" ? json{{"token", "tk"}, {"account", {{"id", 1}}}, {"time", 1712345678}}
                                   : json{{"user", {{"id", 5}, {"name", "ace"}, {"now_gold", 70}, {"icon", "2"}}}};
    return LoopbackServer::Reply{200, encodeAnswer({{"code", 0}, {"data", data}})};
  });
  engine::Clock::advance(12345);  // a time whose device id is not 0
  netLogin::login();
  const int faceSent = stored("faceId");
  EXPECT_TRUE(lockShown());
  auto login = awaitHttp();
  EXPECT_EQ(login["route"], "/login");
  EXPECT_EQ(login["token"], "absent");
  auto user = awaitHttp();
  EXPECT_EQ(user["route"], "/kwo/user");
  EXPECT_EQ(user["token"], "present");
  EXPECT_EQ(server.seen().back().token, "tk");
  EXPECT_EQ(appModel->getUserInfoModel()->getUserInfo().userName, "ace");
  EXPECT_EQ(appModel->getGameInfoModel()->getCurrServerTime(), 1712345678.0);
  EXPECT_FALSE(lockShown());

  const json payload = loginPayload();
  EXPECT_EQ(payload["type"], 0);
  EXPECT_TRUE(payload["device"].is_number());
  EXPECT_EQ(payload["device"], stored("playerDevice"));
  EXPECT_EQ(payload["icon"], std::to_string(faceSent));
  EXPECT_EQ(stored("faceId"), 2) << "the player's face from the server is sent at the next login";
}

TEST_F(LoginTest, IdentityIsMadeOnceAndSentAgainAfterAFailureAndOnTheNextLaunch) {
  answerAll(json{{"code", 500}});
  engine::Clock::advance(54321);
  netLogin::login();
  awaitHttp();
  const json first = loginPayload();
  EXPECT_NE(first["device"], 0);
  const int face = std::stoi(first["icon"].get<std::string>());
  EXPECT_GE(face, 1);
  EXPECT_LE(face, 4);

  game->restart({"kSceneNone"});
  engine::Clock::advance(999);
  netLogin::login();
  frameUntil([&] { return server.seen().size() >= 2; });
  EXPECT_EQ(loginPayload(), first);
}

TEST_F(LoginTest, ADeviceIdOfZeroStaysAbsentAndIsMadeAtTheNextLogin) {
  // The harness clock starts at a time whose last six digits are zeros.
  answerAll(json{{"code", 0}, {"data", json::object()}});
  netLogin::login();
  awaitHttp();
  awaitHttp();  // the player request that follows
  EXPECT_EQ(loginPayload()["device"], 0);
  EXPECT_FALSE(readWriter->store().has("playerDevice"));

  engine::Clock::advance(10);  // ...0010 reversed: 010000
  netLogin::login();
  awaitHttp();
  EXPECT_EQ(loginPayload()["device"], 10000);
  EXPECT_EQ(stored("playerDevice"), 10000);
}

}  // namespace
