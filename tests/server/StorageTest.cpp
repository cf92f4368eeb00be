/*
 * Tests the storage layer directly, without going through the HTTP routes: failed transactions,
 * boards after a reopen, and the order of ties. Changes are made inside functions passed to
 * transact(); when one throws, its changes are undone and the exception reaches the caller. The
 * boards are then read in a later transaction and compared. Destroying the Backends and opening
 * new ones on the same database plays the part of a server restart.
 */
#include "ServerHarness.h"
#include "server/Backends.h"

#include <gtest/gtest.h>

using namespace updraft::server;
using namespace updraft::server::test;

namespace {

// Returns up to ten rows as account id and value, in board order, so comparing two results checks
// the order as well as the values.
std::vector<std::pair<std::int64_t, double>> board(Storage& storage, Board kind) {
  std::vector<std::pair<std::int64_t, double>> rows;
  storage.transact([&](StorageTransaction& tx) {
    for (const auto& entry : tx.top(kind, 10)) rows.emplace_back(entry.id, entry.value);
  });
  return rows;
}

// The store of the test run's backend (TestBackend), opened as the server opens it.
class StorageTest : public ::testing::Test {
 protected:
  // Each call builds new Backends on the fixture's one database, which is how a test gets back to
  // data written earlier.
  std::unique_ptr<Backends> open() const {
    ServerSettings settings;
    settings.databasePath = database ? database->url() : (dir.path() / "s.db").string();
    if (TestBackend::current().redis) settings.boards = testRedisUrl();
    return std::make_unique<Backends>(settings);
  }

  TempDir dir;
  std::unique_ptr<TestDatabase> database = TestBackend::current().postgres ? std::make_unique<TestDatabase>() : nullptr;
};

TEST_F(StorageTest, FailedTransactionLeavesDataAndBoardsAsTheyWere) {
  const auto backends = open();
  Storage& storage = backends->storage();
  std::int64_t first = 0;
  std::int64_t second = 0;
  // The ids are assigned to variables outside the function, since later transactions need them.
  storage.transact([&](StorageTransaction& tx) {
    first = tx.createAccount(1, 1);
    second = tx.createAccount(2, 1);
    tx.addGold(first, 100);
    tx.addGold(second, 50);
    tx.raiseBestScore(second, 10);
  });
  const auto goldBefore = board(storage, Board::Gold);
  const auto scoreBefore = board(storage, Board::Score);

  // Touches both boards and both accounts before failing, so that a change left behind in any of
  // them would show.
  EXPECT_THROW(storage.transact([&](StorageTransaction& tx) {
    tx.addGold(second, 500);
    tx.raiseBestScore(first, 99);
    ASSERT_TRUE(tx.spendGold(first, 100));
    tx.createAccount(3, 1);
    // The transaction sees its own changes: second now has 50 + 500 = 550 and leads, though it
    // stood behind first's 100 before.
    EXPECT_EQ(tx.around(Board::Gold, second, 0, 0).at(0).place, 1);
    throw std::runtime_error("refused halfway");
  }),
               std::runtime_error);

  EXPECT_EQ(board(storage, Board::Gold), goldBefore);
  EXPECT_EQ(board(storage, Board::Score), scoreBefore);
  storage.transact([&](StorageTransaction& tx) {
    EXPECT_EQ(tx.account(first)->gold, 100);
    // The undone score must leave no score at all, not a zero.
    EXPECT_FALSE(tx.account(first)->bestScore);
    EXPECT_FALSE(tx.accountOfDevice(3));
    // The third account must be gone from the board too, not just from the device lookup.
    EXPECT_EQ(tx.boardSize(Board::Gold), 2);
  });
}

TEST_F(StorageTest, BoardsAreRebuiltFromTheDatabaseOnOpen) {
  std::vector<std::pair<std::int64_t, double>> gold, score;
  {
    const auto backends = open();
    Storage& storage = backends->storage();
    storage.transact([&](StorageTransaction& tx) {
      for (int i = 0; i < 20; ++i) {
        const auto id = tx.createAccount(i, 1);
        // Gives values 0 to 4, four accounts each. The ten rows compared hold the four 4s, the
        // four 3s and two of the 2s, so the cut itself falls inside a tie.
        tx.addGold(id, (i * 7) % 5);  // many ties
        // Accounts 0, 3, 6 and so on get no score, so the two boards differ in who is on them.
        if (i % 3) tx.raiseBestScore(id, (i * 11) % 4);
      }
    });
    // Copied before the block ends, where the first Backends are destroyed.
    gold = board(storage, Board::Gold);
    score = board(storage, Board::Score);
  }
  const auto reopened = open();
  EXPECT_EQ(board(reopened->storage(), Board::Gold), gold);
  EXPECT_EQ(board(reopened->storage(), Board::Score), score);
}

// Equal values stand in the order they were reached, whichever batch, failed request or restart
// lies between them.
TEST_F(StorageTest, TiesKeepTheOrderTheyWereReachedInAcrossFailuresAndRestarts) {
  std::int64_t first = 0, second = 0, third = 0;
  {
    const auto backends = open();
    Storage& storage = backends->storage();
    storage.transact([&](StorageTransaction& tx) {
      first = tx.createAccount(1, 1);
      second = tx.createAccount(2, 1);
      third = tx.createAccount(3, 1);
      tx.addGold(first, 10);
      tx.raiseBestScore(first, 5);
    });
    // Third reaches the tied values before second does, but the failure undoes it, so it must not
    // keep that earlier place.
    EXPECT_THROW(storage.transact([&](StorageTransaction& tx) {
      tx.addGold(third, 10);
      tx.raiseBestScore(third, 5);
      throw std::runtime_error("refused");
    }),
                 std::runtime_error);
    storage.transact([&](StorageTransaction& tx) {
      tx.addGold(second, 10);
      tx.raiseBestScore(second, 5);
    });
  }
  // The order reached so far has to survive the reopening, or third could land ahead of the
  // others.
  const auto reopened = open();
  reopened->storage().transact([&](StorageTransaction& tx) {
    tx.addGold(third, 10);
    tx.raiseBestScore(third, 5);
  });
  for (const Board kind : {Board::Gold, Board::Score}) {
    const auto rows = board(reopened->storage(), kind);
    // Stops here on a wrong size, before the rows are indexed.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].first, first);
    EXPECT_EQ(rows[1].first, second);
    EXPECT_EQ(rows[2].first, third);
  }
}

}  // namespace
