// The boards take a change only once its transaction has committed, and an instance starting
// after a crash puts right what the crash left between the two. RedisBoardsTest runs with
// UPDRAFT_TEST_BACKEND "postgresql+redis".
#include "ServerHarness.h"
#include "ServerProcess.h"
#include "config/Base64.h"
#include "server/MemoryBoards.h"
#include "server/Postgres.h"
#include "server/PostgresStorage.h"
#include "server/Redis.h"
#include "server/RedisBoards.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <random>
#include <thread>

using namespace updraft::server;
using namespace updraft::server::test;
using json = nlohmann::json;

namespace {

// Two commits of one player, reaching the boards in the wrong order (as they may from two
// threads or two instances): the later one holds. And a place about to be committed is shown
// to its own request, and to no one else.
void expectLaterChangesWinAndAssumedPlacesStayPrivate(Boards& boards) {
  BoardChanges later;
  later.cards = {{7, BoardCard{"late", 3, 20}}};
  later.places = {{Board::Score, {500, 21, 7}}};
  BoardChanges earlier;
  earlier.cards = {{7, BoardCard{"early", 2, 10}}};
  earlier.places = {{Board::Score, {900, 11, 7}}};
  boards.apply(later);
  boards.apply(earlier);
  EXPECT_EQ(boards.cardOf(7)->nickname, "late");
  EXPECT_EQ(boards.cardOf(7)->face, 3);
  EXPECT_EQ(boards.keyOf(Board::Score, 7)->value, 500);

  BoardChanges other;
  other.cards = {{8, BoardCard{"other", 1, 30}}, {9, BoardCard{"new", 1, 31}}};
  other.places = {{Board::Score, {600, 32, 8}}};
  boards.apply(other);

  const auto places = [](const std::vector<RankedAccount>& rows) {
    std::vector<std::tuple<std::int64_t, double, std::int64_t>> shown;
    for (const auto& row : rows) shown.emplace_back(row.id, row.value, row.place);
    return shown;
  };
  using Rows = std::vector<std::tuple<std::int64_t, double, std::int64_t>>;
  EXPECT_EQ(places(boards.aroundAssuming(Board::Score, {700, 40, 7}, 1, 1)), (Rows{{7, 700, 1}, {8, 600, 2}}));
  // An account the board does not hold yet.
  EXPECT_EQ(places(boards.aroundAssuming(Board::Score, {550, 41, 9}, 1, 1)),
            (Rows{{8, 600, 1}, {9, 550, 2}, {7, 500, 3}}));
  EXPECT_EQ(places(boards.around(Board::Score, 7, 1, 1)), (Rows{{8, 600, 1}, {7, 500, 2}}));
  EXPECT_FALSE(boards.keyOf(Board::Score, 9));
  EXPECT_EQ(boards.size(Board::Score), 2);
}

// A removal (a ban, a cleared score) is ordered like a place: a place reached before it that
// arrives after it (a commit's board update, delayed) leaves the account off; a place reached
// after it (an unban, a new run) puts it back.
void expectRemovalsOutrankEarlierPlaces(Boards& boards) {
  const auto apply = [&](std::vector<BoardChanges::Place> places, std::vector<BoardChanges::Removal> removals) {
    BoardChanges changes;
    changes.places = std::move(places);
    changes.removals = std::move(removals);
    boards.apply(changes);
  };
  apply({{Board::Score, {100, 10, 5}}, {Board::Gold, {40, 11, 5}}}, {});
  apply({}, {{Board::Score, 5, 30}, {Board::Gold, 5, 31}});
  apply({{Board::Score, {900, 20, 5}}, {Board::Gold, {70, 21, 5}}}, {});
  EXPECT_FALSE(boards.keyOf(Board::Score, 5));
  EXPECT_FALSE(boards.keyOf(Board::Gold, 5));
  EXPECT_EQ(boards.size(Board::Score), 0);
  EXPECT_TRUE(boards.around(Board::Score, 5, 1, 1).empty());
  // Arriving late itself, a removal older than the place held changes nothing.
  apply({{Board::Gold, {80, 40, 5}}}, {{Board::Gold, 5, 35}});
  EXPECT_EQ(boards.keyOf(Board::Gold, 5)->value, 80);
  apply({{Board::Score, {300, 41, 5}}}, {});
  EXPECT_EQ(boards.keyOf(Board::Score, 5)->value, 300);

  // Put right by force (after a crash), the removal keeps its order as well.
  boards.remove(Board::Score, 5, 50);
  apply({{Board::Score, {500, 45, 5}}}, {});
  EXPECT_FALSE(boards.keyOf(Board::Score, 5));
  EXPECT_EQ(boards.size(Board::Score), 0);
}

TEST(BoardOrderTest, MemoryBoardsKeepTheLaterChangeAndShowAssumedPlacesOnlyToTheirRequest) {
  MemoryBoards boards;
  expectLaterChangesWinAndAssumedPlacesStayPrivate(boards);
}

TEST(BoardOrderTest, MemoryBoardsKeepARemovalAgainstEarlierPlacesArrivingLate) {
  MemoryBoards boards;
  boards.setCard(5, BoardCard{"five", 1, 1});
  expectRemovalsOutrankEarlierPlaces(boards);
}

class RedisBoardsTest : public ::testing::Test {
 protected:
  redis::Client redis{*redis::parseUrl(testRedisUrl())};
  TestDatabase database;
  std::string name = pg::Connection(database.url()).database();
};

TEST_F(RedisBoardsTest, RedisBoardsKeepTheLaterChangeAndShowAssumedPlacesOnlyToTheirRequest) {
  RedisBoards boards(redis, name);
  expectLaterChangesWinAndAssumedPlacesStayPrivate(boards);
}

TEST_F(RedisBoardsTest, BoardsReachedByTheSocketFileAreTheOnesOnTheNetworkAddress) {
  const char* socket = std::getenv("UPDRAFT_TEST_REDIS_SOCKET");
  if (!socket) GTEST_SKIP() << "SKIPPING: UPDRAFT_TEST_REDIS_SOCKET unset (run through scripts/services.sh)";
  redis::Client local(*redis::parseUrl(socket));
  RedisBoards byFile(local, name);
  byFile.apply({{{3, BoardCard{"three", 2, 5}}}, {{Board::Gold, {70, 6, 3}}}, {}});
  EXPECT_EQ(RedisBoards(redis, name).keyOf(Board::Gold, 3)->value, 70);
}

TEST_F(RedisBoardsTest, RedisBoardsKeepARemovalAgainstEarlierPlacesArrivingLate) {
  RedisBoards boards(redis, name);
  boards.setCard(5, BoardCard{"five", 1, 1});
  expectRemovalsOutrankEarlierPlaces(boards);
}

// A ban and a cleared score, committed just after a run whose board update is still on its
// way: the late update does not put the player back, and the unban does.
TEST_F(RedisBoardsTest, ABanOrAClearedScoreIsNotUndoneByTheBoardUpdateOfAnEarlierCommit) {
  RedisBoards boards(redis, name);
  PostgresStorage storage(database.url(), boards);
  ASSERT_TRUE(storage.waitForBoards(std::chrono::seconds(10)));
  std::int64_t id = 0;
  storage.transact([&](StorageTransaction& tx) {
    id = tx.createAccount(1, 2);
    tx.setNickname(id, "Kite");
  });
  // What a commit's update carries, taken from the database as the commit left it.
  const auto lateUpdate = [&] {
    pg::Connection db(database.url());
    const auto row =
        db.run("SELECT gold, gold_order, best_score, score_order FROM account WHERE id = $1", pg::Params().add(id));
    BoardChanges changes;
    changes.places = {{Board::Gold, {row.real(0, 0), row.integer(0, 1), id}},
                      {Board::Score, {row.real(0, 2), row.integer(0, 3), id}}};
    return changes;
  };
  storage.transact([&](StorageTransaction& tx) {
    tx.addGold(id, 30);
    tx.raiseBestScore(id, 250);
  });
  const BoardChanges beforeBan = lateUpdate();
  storage.transact([&](StorageTransaction& tx) { tx.setBanned(id, true); });
  boards.apply(beforeBan);
  EXPECT_FALSE(boards.keyOf(Board::Score, id));
  EXPECT_FALSE(boards.keyOf(Board::Gold, id));

  storage.transact([&](StorageTransaction& tx) { tx.setBanned(id, false); });
  boards.apply(beforeBan);
  EXPECT_EQ(boards.keyOf(Board::Score, id)->value, 250);
  EXPECT_EQ(boards.keyOf(Board::Gold, id)->value, 30);

  storage.transact([&](StorageTransaction& tx) { tx.raiseBestScore(id, 400); });
  const BoardChanges beforeClear = lateUpdate();
  storage.transact([&](StorageTransaction& tx) { tx.clearBestScore(id); });
  boards.apply(beforeClear);
  EXPECT_FALSE(boards.keyOf(Board::Score, id));
  EXPECT_EQ(boards.keyOf(Board::Gold, id)->value, 30);
  // The next run puts the player back.
  storage.transact([&](StorageTransaction& tx) { tx.raiseBestScore(id, 120); });
  EXPECT_EQ(boards.keyOf(Board::Score, id)->value, 120);
}

TEST_F(RedisBoardsTest, AChangeReachesTheBoardsOnlyOnceItsTransactionHasCommitted) {
  RedisBoards boards(redis, name);
  PostgresStorage storage(database.url(), boards);
  std::int64_t id = 0;
  storage.transact([&](StorageTransaction& tx) {
    id = tx.createAccount(1, 2);
    tx.setNickname(id, "Kite");
    tx.raiseBestScore(id, 250);
    // Its own request sees the new place and name; the boards do not hold them yet.
    const auto rows = tx.around(Board::Score, id, 1, 1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value, 250);
    EXPECT_EQ(rows[0].nickname, "Kite");
    EXPECT_FALSE(boards.keyOf(Board::Score, id));
    EXPECT_FALSE(boards.cardOf(id));
  });
  EXPECT_EQ(boards.keyOf(Board::Score, id)->value, 250);
  EXPECT_EQ(boards.cardOf(id)->nickname, "Kite");
  EXPECT_TRUE(boards.unsettled().empty());

  // A request that fails after its changes leaves the boards alone.
  EXPECT_THROW(storage.transact([&](StorageTransaction& tx) {
    tx.raiseBestScore(id, 9'000);
    tx.setNickname(id, "ghost");
    tx.addGold(id, 500);
    throw std::runtime_error("refused");
  }),
               std::runtime_error);
  EXPECT_EQ(boards.keyOf(Board::Score, id)->value, 250);
  EXPECT_EQ(boards.keyOf(Board::Gold, id)->value, 0);
  EXPECT_EQ(boards.cardOf(id)->nickname, "Kite");
  EXPECT_TRUE(boards.unsettled().empty());
}

// What the boards and the database hold of each account.
struct Shown {
  std::optional<RankIndex::Key> score, gold;
  std::optional<BoardCard> card;
};

std::map<std::int64_t, Shown> storedAccounts(const std::string& url) {
  std::map<std::int64_t, Shown> stored;
  pg::Connection db(url);
  const auto rows =
      db.run("SELECT id, nickname, face, card_order, gold, gold_order, best_score, score_order FROM account");
  for (int i = 0; i < rows.rows(); ++i) {
    const std::int64_t id = rows.integer(i, 0);
    Shown& shown = stored[id];
    shown.card = BoardCard{rows.text(i, 1), static_cast<int>(rows.integer(i, 2)), rows.integer(i, 3)};
    shown.gold = RankIndex::Key{rows.real(i, 4), rows.integer(i, 5), id};
    if (!rows.isNull(i, 6)) shown.score = RankIndex::Key{rows.real(i, 6), rows.integer(i, 7), id};
  }
  return stored;
}

Shown onBoards(const Boards& boards, std::int64_t id) {
  return {boards.keyOf(Board::Score, id), boards.keyOf(Board::Gold, id), boards.cardOf(id)};
}

bool samePlace(const std::optional<RankIndex::Key>& a, const std::optional<RankIndex::Key>& b) {
  return a.has_value() == b.has_value() && (!a || (a->value == b->value && a->reached == b->reached));
}

// Killed in the thick of 32 players committing runs and renaming themselves: the boards never
// hold what the database does not (nothing reached them before its commit), and the next
// instance to start puts on them what the kill kept from them.
TEST_F(RedisBoardsTest, AfterAKillUnderLoadTheNextInstanceLeavesTheBoardsAsTheDatabaseHoldsThem) {
  constexpr int kPlayers = 32;
  const std::vector<std::string> options = {"--boards",      testRedisUrl(), "--commit-burst",      "100000",
                                            "--login-burst", "1000",         "--accounts-per-hour", "1000"};
  std::vector<std::string> tokens(kPlayers);
  {
    ServerProcess server(database.url(), options);
    for (int p = 0; p < kPlayers; ++p) {
      tokens[p] = GameClient(server.port())
                      .call("/login", {{"type", 0}, {"device", ServerHarness::wideDevice(300 + p)}, {"icon", "1"}})
                      .data["token"];
    }
    // Every account banks the longest run, so that commits in quick succession are accepted.
    pg::Connection(database.url())
        .run("UPDATE account SET flight_seconds = $1, flight_at = extract(epoch FROM now())::bigint",
             pg::Params().add(ServerLimits{}.longestRunSeconds));
    std::atomic<int> answered{0};
    std::vector<std::thread> players;
    for (int p = 0; p < kPlayers; ++p) {
      players.emplace_back([&, p] {
        httplib::Client http("127.0.0.1", server.port());
        http.set_tcp_nodelay(true);
        http.set_read_timeout(10, 0);
        for (int i = 1;; ++i) {
          const bool rename = i % 3 == 0;
          const json payload = rename
                                   ? json{{"name", "p" + std::to_string(i % 1000)}, {"icon", std::to_string(1 + i % 4)}}
                                   : json{{"score", 10 * i + p}, {"gold", 1}};
          const auto result = http.Post(rename ? "/kwo//modify_name_or_icon" : "/kwo/game_over", {{"token", tokens[p]}},
                                        Base64::encode(payload.dump()), "text/plain");
          if (!result || result->status != 200) return;  // the server is gone
          ++answered;
        }
      });
    }
    while (answered < kPlayers * 20) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    server.signal(SIGKILL);
    for (auto& player : players) player.join();
  }

  RedisBoards boards(redis, name);
  const auto stored = storedAccounts(database.url());
  ASSERT_EQ(stored.size(), static_cast<std::size_t>(kPlayers));
  for (const auto& [id, row] : stored) {
    const Shown shown = onBoards(boards, id);
    // Never ahead of the database: at most a change behind it.
    ASSERT_TRUE(shown.gold && shown.card) << id;
    EXPECT_LE(shown.gold->reached, row.gold->reached) << id;
    EXPECT_LE(shown.card->order, row.card->order) << id;
    if (shown.score) {
      ASSERT_TRUE(row.score) << id;
      EXPECT_LE(shown.score->reached, row.score->reached) << id;
    }
  }

  ServerProcess again(database.url(), options);
  for (const auto& [id, row] : stored) {
    const Shown shown = onBoards(boards, id);
    EXPECT_TRUE(samePlace(shown.score, row.score)) << id;
    EXPECT_TRUE(samePlace(shown.gold, row.gold)) << id;
    ASSERT_TRUE(shown.card) << id;
    EXPECT_EQ(shown.card->nickname, row.card->nickname) << id;
    EXPECT_EQ(shown.card->face, row.card->face) << id;
  }
  EXPECT_TRUE(boards.unsettled().empty());
}

}  // namespace
