// Two servers on one PostgreSQL and one Redis answer as one (run with UPDRAFT_TEST_BACKEND
// "postgresql+redis"; each case speaks to each instance on a client of its own).
#include "ServerHarness.h"

#include <gtest/gtest.h>

#include <future>

using namespace updraft::server;
using namespace updraft::server::test;
using json = nlohmann::json;

namespace {

class InstancesTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes gtest skip the test body, so no case reaches on(1) unless two
  // instances are running.
  void SetUp() override { ASSERT_EQ(server.ports().size(), 2u); }

  GameClient& on(std::size_t instance) { return *clients.at(instance); }

  ServerHarness server;
  // Declared after server because the initializer reads its ports; members are built in
  // declaration order, and the clients are destroyed before the server.
  std::vector<std::unique_ptr<GameClient>> clients = [this] {
    std::vector<std::unique_ptr<GameClient>> made;
    for (const int port : server.ports()) made.push_back(std::make_unique<GameClient>(port));
    return made;
  }();
};

TEST_F(InstancesTest, ATokenFromOneInstanceIsAcceptedByTheOther) {
  const auto login = on(0).call("/login", {{"type", 0}, {"device", ServerHarness::wideDevice(41)}, {"icon", "2"}});
  ASSERT_EQ(login.code, 0);
  const auto user = on(1).call("/kwo/user", nullptr, login.data["token"]);
  ASSERT_EQ(user.code, 0);
  EXPECT_EQ(user.data["user"]["id"], login.data["account"]);
  // Shows that the second instance does check tokens, so the acceptance above means it found the
  // one issued by the first.
  EXPECT_EQ(on(1).call("/kwo/user", nullptr, "not-a-token").code, 102);
}

TEST_F(InstancesTest, ADayClaimedOnOneInstanceIsTakenOnTheOther) {
  const Player player = server.login(42);
  ASSERT_EQ(on(0).call("/kwo/day_sign", {{"dayNum", 1}}, player.token).code, 0);
  // The second claim of day 1 must be refused although this instance never handled the first.
  EXPECT_EQ(on(1).call("/kwo/day_sign", {{"dayNum", 1}}, player.token).code, 5003);
  EXPECT_EQ(on(1).call("/kwo/sign_list", nullptr, player.token).data["signList"][0], 1);
}

TEST_F(InstancesTest, ACommitOnOneInstanceIsOnBothBoardsAtOnce) {
  const Player first = server.login(43);
  const Player second = server.login(44);
  server.advance(600);
  ASSERT_EQ(on(0).call("/kwo/game_over", {{"score", 300}, {"gold", 40}}, first.token).code, 0);
  ASSERT_EQ(on(1).call("/kwo/game_over", {{"score", 200}, {"gold", 90}}, second.token).code, 0);
  for (std::size_t instance = 0; instance < 2; ++instance) {
    const auto score = on(instance).call("/kwo/ranking", {{"type", 1}}, second.token).data;
    ASSERT_EQ(score["rankTop"].size(), 2u) << instance;
    // The boards have opposite leaders: first wins on score with 300 to 200, second on gold with
    // 90 to 40. An answer from the wrong board would fail here or below.
    EXPECT_EQ(score["rankTop"][0]["uid"], first.id) << instance;
    EXPECT_EQ(score["rankUser"][1]["ranking"], 2) << instance;
    const auto gold = on(instance).call("/kwo/ranking", {{"type", 2}}, second.token).data;
    EXPECT_EQ(gold["rankTop"][0]["uid"], second.id) << instance;
    EXPECT_EQ(gold["rankTop"][0]["score"], 90) << instance;
  }
}

TEST(InstancesStartTest, InstancesStartingTogetherOnANewDatabaseEachServe) {
  // Stays alive for the whole test; only the database path in the copied settings is replaced.
  ServerHarness harness;  // for its settings, on a database of its own
  TestDatabase fresh;
  ServerSettings settings = harness.settings();
  settings.databasePath = fresh.url();
  std::vector<std::future<std::unique_ptr<GameServer>>> starting;
  for (int i = 0; i < 4; ++i) {
    // The four starts overlap on a database none of them has prepared, so they compete to set it
    // up. The lambda refers to settings, which must outlive the futures.
    starting.push_back(std::async(std::launch::async, [&] { return GameServer::start(settings); }));
  }
  std::vector<std::unique_ptr<GameServer>> servers;
  // get rethrows whatever a start threw on its thread, so a lost race is reported here as a test
  // failure.
  for (auto& start : starting) ASSERT_NO_THROW(servers.push_back(start.get()));
  const auto login = GameClient(servers[0]->port())
                         .call("/login", {{"type", 0}, {"device", ServerHarness::wideDevice(9)}, {"icon", "1"}});
  ASSERT_EQ(login.code, 0);
  // One login on the first server has to be valid on all four, which shows that they share state
  // and did not merely start.
  for (const auto& server : servers) {
    EXPECT_EQ(GameClient(server->port()).call("/kwo/user", nullptr, login.data["token"]).code, 0);
  }
}

}  // namespace
