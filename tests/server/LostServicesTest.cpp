// The shared backends losing their servers: PostgresTest runs with UPDRAFT_TEST_BACKEND
// "postgresql" and "postgresql+redis", RedisTest with "postgresql+redis".
#include "ServerHarness.h"
#include "server/Postgres.h"
#include "server/PostgresStorage.h"
#include "server/Redis.h"
#include "server/RedisBoards.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <memory>
#include <random>
#include <thread>

extern char** environ;

using namespace updraft::server;
using namespace updraft::server::test;
using json = nlohmann::json;

namespace {

constexpr int kInternal = 500;

// The answer once the server works again: the first requests after a loss may fail, cleanly.
Reply untilAnswered(const std::function<Reply()>& request, int& failures) {
  for (int attempt = 0; attempt < 50; ++attempt) {
    Reply reply = request();
    if (reply.code != kInternal) return reply;
    ++failures;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ADD_FAILURE() << "the server never answered again";
  return {};
}

TEST(PostgresTest, ALostConnectionFailsCleanlyAndWritesNothingHalfway) {
  ServerHarness server;
  const Player player = server.login(1);
  server.giveGold(player, 100);
  server.database()->dropConnections();

  int failures = 0;
  server.advance(600);
  const auto commit = untilAnswered(
      [&] {
        return server.call("/kwo/game_over", {{"score", 50}, {"gold", 7}}, player);
      },
      failures);
  EXPECT_EQ(commit.code, 0);
  EXPECT_GE(failures, 1) << "the lost connection was never used";
  // A failed commit paid nothing: only the one that answered 0 did.
  const auto user = server.call("/kwo/user", nullptr, player);
  ASSERT_EQ(user.code, 0);
  EXPECT_EQ(user.data["user"]["now_gold"], 107);
  const auto gold = server.call("/kwo/ranking", {{"type", 2}}, player).data;
  EXPECT_EQ(gold["rankTop"][0]["score"], 107);
}

TEST(PostgresTest, ADatabaseOfANewerServerIsRefusedAndLeftAlone) {
  ServerHarness server;
  server.stop();
  pg::Connection(server.database()->url()).execute("UPDATE schema_version SET version = 99");
  try {
    server.start();
    ADD_FAILURE() << "started on a newer schema";
  } catch (const std::exception& refusal) {
    EXPECT_EQ(refusal.what(), "database schema version 99 is newer than this server (" +
                                  std::to_string(PostgresStorage::kSchemaVersion) + ")");
  }
  EXPECT_EQ(pg::Connection(server.database()->url()).run("SELECT version FROM schema_version").integer(0, 0), 99);
}

// A Redis server of this test's own, which it may stop and start again (empty).
class OwnRedis {
 public:
  OwnRedis() : port_(freePort()) { start(); }
  ~OwnRedis() { stop(); }
  std::string url() const { return "redis://127.0.0.1:" + std::to_string(port_); }

  void restart() {
    stop();
    start();
  }

  void stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }

  void start() {
    const std::string port = std::to_string(port_);
    std::array<const char*, 10> arguments{"redis-server", "--bind", "127.0.0.1",    "--port", port.c_str(),
                                          "--save",       "",       "--appendonly", "no",     nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned =
        posix_spawnp(&pid_, "redis-server", &quiet, nullptr, const_cast<char**>(arguments.data()), environ);
    posix_spawn_file_actions_destroy(&quiet);
    ASSERT_EQ(spawned, 0) << "redis-server";
    for (int attempt = 0; attempt < 100; ++attempt) {
      try {
        redis::Connection probe(redis::Address{"127.0.0.1", port_, {}});
        return;
      } catch (const redis::Error&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
    FAIL() << "redis-server did not start";
  }

 private:
  // Below the kernel's ephemeral range, so that no outgoing connection takes the port while
  // the server is down.
  static int freePort() {
    std::random_device random;
    for (int attempt = 0; attempt < 200; ++attempt) {
      const int port = 20000 + static_cast<int>(random() % 12000);
      const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      address.sin_port = htons(static_cast<std::uint16_t>(port));
      const bool free = ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
      ::close(socket);
      if (free) return port;
    }
    return 0;
  }

  int port_;
  pid_t pid_ = 0;
};

std::string runProgram(const std::string& command) {
  std::string output;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  char buffer[256];
  while (pipe && fgets(buffer, sizeof buffer, pipe.get())) output += buffer;
  return output;
}

// One server on the test's database with boards in a Redis of the test's own.
class RedisTest : public ::testing::Test {
 protected:
  RedisTest() {
    ServerSettings settings = harness.settings();
    settings.boards = redis.url();
    server = GameServer::start(settings);
    client = std::make_unique<GameClient>(server->port());
  }

  std::string login(int device) {
    return client->call("/login", {{"type", 0}, {"device", ServerHarness::wideDevice(device)}, {"icon", "1"}})
        .data.value("token", "");
  }
  json boards(const std::string& token) {
    json both;
    for (const int type : {1, 2}) both.push_back(client->call("/kwo/ranking", {{"type", type}}, token).data);
    return both;
  }
  void waitForAnswers(const std::string& token) {
    untilAnswered([&] { return client->call("/kwo/ranking", {{"type", 1}}, token); }, failures);
  }

  ServerHarness harness;
  OwnRedis redis;
  std::unique_ptr<GameServer> server;
  std::unique_ptr<GameClient> client;
  int failures = 0;
};

TEST_F(RedisTest, BoardsComeBackWithTheirRanksAfterRedisLosesThem) {
  std::vector<std::string> tokens;
  for (int device = 1; device <= 4; ++device) tokens.push_back(login(device));
  harness.advance(600);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    // Ties on the score board, broken by who reached the score first.
    ASSERT_EQ(client->call("/kwo/game_over", {{"score", 100 + 10 * (i % 2)}, {"gold", 5 * i}}, tokens[i]).code, 0);
  }
  const json before = boards(tokens[3]);

  redis.restart();
  waitForAnswers(tokens[0]);
  EXPECT_EQ(boards(tokens[3]), before) << "rebuilt by the running server";

  // And again by the command, from the database alone.
  redis.restart();
  const std::string command = std::string(UPDRAFT_BIN_DIR) + "/updraft-server --db '" + harness.database()->url() +
                              "' --boards " + redis.url() + " --rebuild-boards";
  EXPECT_EQ(runProgram(command), "boards rebuilt: 4 on the score board, 4 on the gold board\n");
  waitForAnswers(tokens[0]);
  EXPECT_EQ(boards(tokens[3]), before);

  // And by a server starting on an empty Redis.
  server->stop();
  redis.restart();
  ServerSettings settings = harness.settings();
  settings.boards = redis.url();
  server = GameServer::start(settings);
  client = std::make_unique<GameClient>(server->port());
  EXPECT_EQ(boards(tokens[3]), before);
}

// An instance starting on a Redis that lost the boards of many players serves at once: logins
// answer while the boards are filled, the ranks answer "not yet" (202) until they are complete,
// and then the whole board.
TEST_F(RedisTest, WhileTheBoardsAreFilledLoginsAnswerAndTheRanksComeBackWhole) {
  const std::string token = login(1);
  server->stop();
  pg::Connection(harness.database()->url())
      .execute(
          "INSERT INTO account (device, nickname, face, gold, gold_order, current_plane, card_order, best_score, "
          "score_order) SELECT n, 'pilot' || n, 1, n % 1000, nextval('board_order'), 1, nextval('board_order'), "
          "n % 5000, nextval('board_order') FROM generate_series(1000000, 1039999) AS n");
  redis.restart();
  ServerSettings settings = harness.settings();
  settings.boards = redis.url();
  server = GameServer::start(settings);
  client = std::make_unique<GameClient>(server->port());
  int notYet = 0;
  for (int device = 2;; ++device) {
    ASSERT_FALSE(login(device).empty());
    const auto ranking = client->call("/kwo/ranking", {{"type", 1}}, token);
    if (ranking.code == 202) {
      ASSERT_LT(++notYet, 5000) << "the boards were never filled";
      continue;
    }
    ASSERT_EQ(ranking.code, 0);
    EXPECT_EQ(ranking.data["rankTop"][0]["score"], 4999);
    EXPECT_EQ(ranking.data["rankUser"].back()["ranking"], 40'001);
    break;
  }
}

TEST_F(RedisTest, WhatACrashLeftUnsettledOnTheBoardsIsPutRightByTheNextInstance) {
  const std::string token = login(1);
  harness.advance(600);
  ASSERT_EQ(client->call("/kwo/game_over", {{"score", 100}, {"gold", 10}}, token).code, 0);
  const json before = boards(token);
  const std::int64_t id = client->call("/kwo/user", nullptr, token).data["user"]["id"];

  // A request killed after its changes reached the boards and before it committed leaves them
  // marked and wrong: a score, stars and a name the database never took.
  server->stop();
  {
    redis::Client raw(*redis::parseUrl(redis.url()));
    RedisBoards left(raw, pg::Connection(harness.database()->url()).database());
    left.markUnsettled({id});
    left.set(Board::Score, id, RankIndex::Key{5'000'000, 1'000'000'000, id});
    left.set(Board::Gold, id, RankIndex::Key{90'000, 1'000'000'001, id});
    left.setCard(id, BoardCard{"ghost", 4});
  }
  ServerSettings settings = harness.settings();
  settings.boards = redis.url();
  server = GameServer::start(settings);
  client = std::make_unique<GameClient>(server->port());
  EXPECT_EQ(boards(token), before);
  redis::Client raw(*redis::parseUrl(redis.url()));
  EXPECT_TRUE(RedisBoards(raw, pg::Connection(harness.database()->url()).database()).unsettled().empty());
}

TEST_F(RedisTest, WhileRedisIsDownCommitsFailCleanlyAndWhatWasCommittedReachesTheBoards) {
  const std::string player = login(1);
  harness.advance(600);
  ASSERT_EQ(client->call("/kwo/game_over", {{"score", 100}, {"gold", 10}}, player).code, 0);

  redis.stop();
  harness.advance(600);
  // The commit pace and the new place live in Redis: the commit is refused whole.
  EXPECT_EQ(client->call("/kwo/game_over", {{"score", 200}, {"gold", 50}}, player).code, kInternal);
  // A new name needs neither to answer: it is kept, and the boards learn of it later.
  ASSERT_EQ(client->call("/kwo//modify_name_or_icon", {{"name", "Kite"}, {"icon", "3"}}, player).code, 0);

  redis.start();
  waitForAnswers(player);
  const json shown = boards(player);
  for (const auto& board : shown) ASSERT_EQ(board["rankTop"].size(), 1u) << shown;
  EXPECT_EQ(shown[0]["rankTop"][0],
            (json{{"uid", 1}, {"nickname", "Kite"}, {"icon", "3"}, {"score", 100}, {"ranking", 1}}));
  EXPECT_EQ(shown[1]["rankTop"][0]["score"], 10);
  EXPECT_EQ(client->call("/kwo/user", nullptr, player).data["user"]["now_gold"], 10);
}

}  // namespace
