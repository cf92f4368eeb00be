// Writes share transactions and syncs without sharing failures, and reads never wait for them.
#include "ServerHarness.h"
#include "server/ApiError.h"
#include "server/SqliteStorage.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace updraft::server;
using namespace updraft::server::test;

namespace {

class GroupCommitTest : public ::testing::Test {
 protected:
  GroupCommitTest() : storage((dir.path() / "g.db").string()) {}

  // Keeps the writer inside one request until released, so the requests after it queue up.
  std::future<void> holdWriter(const std::function<void(StorageTransaction&)>& first = {}) {
    auto held = std::async(std::launch::async, [this, first] {
      storage.transact([&](StorageTransaction& tx) {
        if (first) first(tx);
        entered.set_value();
        release.get_future().wait();
      });
    });
    entered.get_future().wait();
    return held;
  }

  std::int64_t gold(std::int64_t id) {
    std::int64_t value = -1;
    storage.read([&](StorageTransaction& tx) { value = tx.account(id)->gold; });
    return value;
  }

  TempDir dir;
  SqliteStorage storage;
  std::promise<void> entered;
  std::promise<void> release;
};

TEST_F(GroupCommitTest, AFailingRequestFailsAloneInItsBatch) {
  constexpr int kRequests = 24;
  std::vector<std::int64_t> ids(kRequests);
  storage.transact([&](StorageTransaction& tx) {
    for (int i = 0; i < kRequests; ++i) ids[i] = tx.createAccount(i, 1);
  });
  auto held = holdWriter();

  // One request refuses with its own code, one breaks a rule of the database; both after
  // changing something that must not stay.
  constexpr int kRefused = 7;
  constexpr int kBroken = 13;
  std::vector<std::future<int>> outcomes;
  for (int i = 0; i < kRequests; ++i) {
    outcomes.push_back(std::async(std::launch::async, [&, i] {
      try {
        storage.transact([&](StorageTransaction& tx) {
          tx.addGold(ids[i], 10);
          if (i == kRefused) throw ApiError(error::kNotEnoughGold);
          if (i == kBroken) tx.addGold(ids[i], -1000);
        });
        return 0;
      } catch (const ApiError& refusal) {
        return refusal.code();
      } catch (const std::exception&) {
        return error::kInternal;
      }
    }));
  }
  // Long enough for every request to queue behind the held one in the usual case; the checks
  // hold however the requests fall into batches.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  release.set_value();
  held.get();

  std::vector<std::int64_t> expectedGold;
  for (int i = 0; i < kRequests; ++i) {
    const int expectedCode = i == kRefused ? error::kNotEnoughGold : i == kBroken ? error::kInternal : 0;
    EXPECT_EQ(outcomes[i].get(), expectedCode) << i;
    EXPECT_EQ(gold(ids[i]), expectedCode == 0 ? 10 : 0) << i;
  }
  std::vector<RankedAccount> board;
  storage.read([&](StorageTransaction& tx) { board = tx.top(Board::Gold, kRequests); });
  ASSERT_EQ(board.size(), static_cast<std::size_t>(kRequests));
  EXPECT_EQ(board[kRequests - 1].value, 0);
  EXPECT_EQ(board[kRequests - 2].value, 0);
  EXPECT_EQ(board[kRequests - 3].value, 10);
}

TEST_F(GroupCommitTest, ARankingReadIsNotHeldUpByALongWriteAndSeesOnlyCommittedRows) {
  std::int64_t id = 0;
  storage.transact([&](StorageTransaction& tx) {
    id = tx.createAccount(1, 2);
    tx.setNickname(id, "Ada");
    tx.addGold(id, 5);
  });
  auto held = holdWriter([&](StorageTransaction& tx) { tx.addGold(id, 100); });

  auto read = std::async(std::launch::async, [&] {
    std::vector<RankedAccount> top;
    std::int64_t storedGold = -1;
    storage.read([&](StorageTransaction& tx) {
      top = tx.top(Board::Gold, 10);
      storedGold = tx.account(id)->gold;
    });
    return std::make_pair(top, storedGold);
  });
  const bool answered = read.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  release.set_value();
  held.get();
  ASSERT_TRUE(answered) << "the read waited for the write";
  const auto [top, storedGold] = read.get();
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top[0].nickname, "Ada");
  EXPECT_EQ(top[0].face, 2);
  EXPECT_EQ(storedGold, 5);
  EXPECT_EQ(gold(id), 105);
}

TEST_F(GroupCommitTest, NamesAndFacesOnTheBoardFollowChangesAndFailures) {
  std::int64_t id = 0;
  storage.transact([&](StorageTransaction& tx) {
    id = tx.createAccount(1, 1);
    tx.setNickname(id, "Before");
  });
  EXPECT_THROW(storage.transact([&](StorageTransaction& tx) {
    tx.setNickname(id, "Lost");
    tx.setFace(id, 4);
    throw ApiError(error::kBadParameter);
  }),
               ApiError);
  const auto row = [&] {
    std::vector<RankedAccount> top;
    storage.read([&](StorageTransaction& tx) { top = tx.top(Board::Gold, 1); });
    return top.at(0);
  };
  EXPECT_EQ(row().nickname, "Before");
  EXPECT_EQ(row().face, 1);
  storage.transact([&](StorageTransaction& tx) {
    tx.setFace(id, 3);
    tx.setNickname(id, "After");
  });
  EXPECT_EQ(row().nickname, "After");
  EXPECT_EQ(row().face, 3);
}

}  // namespace
