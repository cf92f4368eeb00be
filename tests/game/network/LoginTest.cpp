#include "app/Network/NetworkManager.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "app/model/PlayerIdentity.h"
#include "app/model/ReadWriter.h"
#include "app/model/UserInfoModel.h"
#include "app/net/netLogin.h"
#include "app/net/netRankUserInfo.h"
#include "app/net/netShopList.h"
#include "app/views/hall/NavigateInfo.h"
#include "engine/core/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Store.h"
#include "engine/ui/Sprite.h"
#include "game/network/NetworkFixture.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <set>

namespace {

using nlohmann::json;

class LoginTest : public NetworkFixture {
 protected:
  // The payload of the last login the server saw.
  json loginPayload() {
    const auto seen = server.seen();
    // The search runs backwards because the fetch of the player may have come after the login.
    for (auto r = seen.rbegin(); r != seen.rend(); ++r)
      if (r->path == "/login") return json::parse(*Base64::decode(r->body));
    return nullptr;
  }
  // 0 means that nothing is stored, and it is neither a valid face nor a valid device id.
  int stored(const char* key) { return readWriter->store().getIntegerForKey(key, 0); }
  std::int64_t storedDevice() { return PlayerIdentity::storedDevice(readWriter->store()); }
};

TEST_F(LoginTest, LoginStoresTheTokenThenFetchesThePlayerWithIt) {
  server.respond([](const LoopbackServer::Seen& s) {
    json data = s.path == "/login" ? json{{"token", "tk"}, {"account", {{"id", 1}}}, {"time", 1712345678}}
                                   : json{{"user", {{"id", 5}, {"name", "ace"}, {"now_gold", 70}, {"icon", "2"}}}};
    return LoopbackServer::Reply{200, encodeAnswer({{"code", 0}, {"data", data}})};
  });
  engine::Clock::advance(12345);  // a time whose device id is not 0
  netLogin::login();
  // The face has to be read before any frame is stepped: the user block of the second answer
  // stores its icon 2 over it.
  const int faceSent = stored("faceId");
  EXPECT_TRUE(lockShown());
  auto login = awaitHttp();
  EXPECT_EQ(login["route"], "/login");
  EXPECT_EQ(login["token"], "absent");
  // The test sends nothing here; the accepted login itself starts this second request.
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
  EXPECT_EQ(payload["device"], storedDevice());
  // The face travels as text, while the device id above is a number.
  EXPECT_EQ(payload["icon"], std::to_string(faceSent));
  EXPECT_EQ(stored("faceId"), 2) << "the player's face from the server is sent at the next login";
}

TEST_F(LoginTest, IdentityIsMadeOnceAndSentAgainAfterAFailureAndOnTheNextLaunch) {
  answerAll(json{{"code", 500}});
  // Moving the clock before each launch shows that the second payload is read from the store and
  // not worked out again from the time.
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
  // The server outlives the restart and its list covers both launches, so the second login is the
  // second entry. The fixture's own count of trace lines is reset only by boot(), not by
  // restart().
  frameUntil([&] { return server.seen().size() >= 2; });
  EXPECT_EQ(loginPayload(), first);
}

TEST_F(LoginTest, OneBadEntryInTheStoreKeepsThePlayersAccount) {
  answerAll(json{{"code", 500}});
  netLogin::login();
  awaitHttp();
  const json first = loginPayload();
  const std::string file = readWriter->store().path();
  auto text = json::parse(*engine::FileUtils::readFile(file));
  // The entry claims to be an int but holds a text. Only this one is damaged; the identity in the
  // same file must still be read, or the player would come back as a new device.
  text["game_bestscore"] = {{"t", "int"}, {"v", "oops"}};
  ASSERT_TRUE(engine::FileUtils::writeFileAtomically(file, text.dump()));

  game->restart({"kSceneNone"});
  netLogin::login();
  frameUntil([&] { return server.seen().size() >= 2; });
  EXPECT_EQ(loginPayload(), first);
}

TEST_F(LoginTest, NewDeviceIdsAreWideRandomWholeNumbers) {
  answerAll(json{{"code", 500}});
  std::set<std::int64_t> ids;
  for (int install = 0; install < 3; ++install) {
    // A fresh install at the very same moment: the time must play no part in the id.
    readWriter->store().setIntegerForKey("playerDevice", 0);
    netLogin::login();
    awaitHttp();
    const json device = loginPayload()["device"];
    ASSERT_TRUE(device.is_number_integer()) << device.dump();
    // The range from 2^52 up to but not including 2^53 gives ids of equal width that a double
    // still holds exactly, so JSON and the store cannot round them.
    EXPECT_GE(device.get<std::int64_t>(), std::int64_t{1} << 52);
    EXPECT_LT(device.get<std::int64_t>(), std::int64_t{1} << 53);
    EXPECT_EQ(device.get<std::int64_t>(), storedDevice());
    ids.insert(device.get<std::int64_t>());
  }
  EXPECT_EQ(ids.size(), 3u);
}

TEST_F(LoginTest, StoredIdentityOutOfRangeIsMadeAgainAndOldIdsKeepWorking) {
  answerAll(json{{"code", 500}});
  struct Case {
    const char* name;
    std::function<void(engine::Store&)> store;
    bool keepsDevice, keepsFace;
  };
  const std::vector<Case> cases = {
      {"an old six-digit id",
       [](engine::Store& s) {
         s.setIntegerForKey("playerDevice", 876543);
         s.setIntegerForKey("faceId", 3);
       },
       true, true},
      {"a negative id", [](engine::Store& s) { s.setIntegerForKey("playerDevice", -5); }, false, true},
      {"a huge id", [](engine::Store& s) { s.setDoubleForKey("playerDevice", 1e300); }, false, true},
      {"a fraction", [](engine::Store& s) { s.setDoubleForKey("playerDevice", 12.5); }, false, true},
      {"an id past 2^53", [](engine::Store& s) { s.setDoubleForKey("playerDevice", 1e17); }, false, true},
      {"an id as text", [](engine::Store& s) { s.setStringForKey("playerDevice", "876543"); }, false, true},
      {"face 99", [](engine::Store& s) { s.setIntegerForKey("faceId", 99); }, true, false},
      {"face -1", [](engine::Store& s) { s.setIntegerForKey("faceId", -1); }, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& store = readWriter->store();
    store.setDoubleForKey("playerDevice", 4503599627370497.0);
    store.setIntegerForKey("faceId", 2);
    c.store(store);
    const double deviceBefore = store.getDoubleForKey("playerDevice", 0);
    const int faceBefore = store.getIntegerForKey("faceId", 0);
    netLogin::login();
    awaitHttp();
    const json sent = loginPayload();
    EXPECT_TRUE(PlayerIdentity::isDevice(sent["device"].get<double>())) << sent.dump();
    EXPECT_EQ(sent["device"].get<double>() == deviceBefore, c.keepsDevice) << sent.dump();
    const int face = std::stoi(sent["icon"].get<std::string>());
    EXPECT_TRUE(PlayerIdentity::isFace(face)) << face;
    if (c.keepsFace) {
      EXPECT_EQ(face, faceBefore);
    }
  }
}

TEST_F(LoginTest, AFaceTheServerSendsOutOfRangeIsNotStored) {
  answerAll(json{{"code", 0}, {"data", {{"user", {{"id", 5}, {"icon", "99"}}}}}});
  readWriter->store().setIntegerForKey("faceId", 2);
  netLogin::login();
  // Both the login and the fetch that follows get the same answer, so the bad icon 99 arrives
  // twice before the store is checked.
  awaitHttp();
  awaitHttp();
  EXPECT_EQ(stored("faceId"), 2);
  EXPECT_EQ(loginPayload()["icon"], "2");
}

}  // namespace

namespace {

// A server whose logins hand out "fresh" and whose player is named `player`; any other token is
// refused with `tokenCode`, and a request with "fresh" is answered with an empty success.
LoopbackServer::Responder tokenServer(int tokenCode, const std::string& player = "back") {
  return [tokenCode, player](const LoopbackServer::Seen& s) {
    json answer = {{"code", 0}, {"data", json::object()}};
    if (s.path == "/login")
      answer["data"] = {{"token", "fresh"}};
    else if (s.path == "/kwo/user")
      answer["data"] = {{"user", {{"id", 9}, {"name", player}, {"now_gold", 40}, {"icon", "1"}}}};
    else if (s.token != "fresh")
      answer = {{"code", tokenCode}, {"data", json::object()}};
    return LoopbackServer::Reply{200, Base64::encode(answer.dump())};
  };
}

// The routes the server saw from the `from`-th request on, sorted (the repeat and the player go
// out together).
std::vector<std::string> routes(const std::vector<LoopbackServer::Seen>& seen, std::size_t from = 0) {
  std::vector<std::string> out;
  for (std::size_t i = from; i < seen.size(); ++i) out.push_back(seen[i].path);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

// A request the server refuses for its token (none, unknown, expired) logs in again once, gets
// the player (the header), and is sent once more with the new token; the player sees no tip.
TEST_F(LoginTest, ARefusedTokenLogsInAgainAndTheRequestIsRepeatedOnce) {
  for (int code : {101, 102, 103}) {
    SCOPED_TRACE(code);
    const std::size_t before = server.seen().size();
    // A name of its own each time, so that the header's change is this round's.
    const std::string player = "back" + std::to_string(code);
    server.respond(tokenServer(code, player));
    appModel->getGameInfoModel()->setGameToken(code == 101 ? "" : "stale");
    const int opened = count("NTF_OPEN_RANK_LAYER");
    netRankUserInfo::rankUserInfoRequest(1);
    // The repeat's answer and the player's come in either order; both end what the player sees.
    ASSERT_TRUE(frameUntil([&] {
      return count("NTF_OPEN_RANK_LAYER") > opened && appModel->getUserInfoModel()->getUserInfo().userName == player;
    })) << "the board opens and the header follows the login";
    EXPECT_EQ(routes(server.seen(), before),
              (std::vector<std::string>{"/kwo/ranking", "/kwo/ranking", "/kwo/user", "/login"}));
    EXPECT_EQ(appModel->getGameInfoModel()->getGameToken(), "fresh");
    EXPECT_TRUE(tips().empty());
  }
}

// When the fresh token is refused as well the request is not repeated again: the tip says why.
TEST_F(LoginTest, ATokenRefusedAfterTheFreshLoginIsRepeatedNoFurther) {
  server.respond([](const LoopbackServer::Seen& s) {
    json answer = s.path == "/login" ? json{{"code", 0}, {"data", {{"token", "fresh"}}}}
                                     : json{{"code", 102}, {"data", json::object()}};
    return LoopbackServer::Reply{200, Base64::encode(answer.dump())};
  });
  appModel->getGameInfoModel()->setGameToken("stale");
  netShopList::shopGetList();
  frameUntil([&] { return server.seen().size() >= 4 && !tips().empty(); });
  game->advance(0.5);
  const auto sent = routes(server.seen());
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "/kwo/shop_list"), 2) << "sent, then once more after the login";
  EXPECT_EQ(tips().at(0), "无效的token");
}

// A launch login the network drops is tried again in the background until it is answered; the
// header marks the game offline meanwhile and follows the player once the login succeeds.
TEST_F(LoginTest, AFailedLaunchLoginIsTriedAgainAndTheOfflineMarkGoes) {
  gameSettings().retryFirstSeconds = 0.5;
  auto header = NavigateInfo::create();
  appView->addTo(GameConfig::appViewItemProperty::kNavigateGround, header);
  std::atomic<int> logins{0};
  server.respond([&](const LoopbackServer::Seen& s) {
    if (s.path == "/login" && ++logins <= 2) return LoopbackServer::Reply{503, ""};
    return tokenServer(102)(s);
  });
  netLogin::login();
  ASSERT_TRUE(frameUntil([&] { return !networkManager->isServerReachable(); }));
  EXPECT_TRUE(header->getOfflineMark()->isVisible());
  EXPECT_EQ(tips(), std::vector<std::string>{"网络连接失败，请稍后再试"}) << "one short tip";
  ASSERT_TRUE(frameUntil([&] { return appModel->getUserInfoModel()->getUserInfo().userName == "back"; }));
  EXPECT_EQ(logins.load(), 3);
  EXPECT_TRUE(networkManager->isServerReachable());
  EXPECT_FALSE(header->getOfflineMark()->isVisible());
  EXPECT_EQ(routes(server.seen()), (std::vector<std::string>{"/kwo/user", "/login", "/login", "/login"}));
}
