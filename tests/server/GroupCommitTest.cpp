// Writes share transactions and syncs without sharing failures, and reads never wait for them.
#include "ServerHarness.h"
#include "server/ApiError.h"
#include "server/GroupCommit.h"
#include "server/SqliteStorage.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>

using namespace updraft::server;
using namespace updraft::server::test;

namespace {

class GroupCommitTest : public ::testing::Test {
 protected:
  GroupCommitTest() : storage((dir.path() / "g.db").string()) {}

  // Keeps the writer inside one request until released, so the requests after it queue up.
  std::future<void> holdWriter(const std::function<void(StorageTransaction&)>& first = {}) {
    // The callback is copied into the task, because a temporary passed by the caller is gone once
    // the call returns while the task is still running.
    auto held = std::async(std::launch::async, [this, first] {
      storage.transact([&](StorageTransaction& tx) {
        // The callback runs before the signal, so when holdWriter returns its changes are made but
        // not yet committed.
        if (first) first(tx);
        entered.set_value();
        release.get_future().wait();
      });
    });
    entered.get_future().wait();
    return held;
  }

  // Goes through read, so it reports committed gold only. The account must exist, since the result
  // of the lookup is dereferenced directly.
  std::int64_t gold(std::int64_t id) {
    std::int64_t value = -1;
    storage.read([&](StorageTransaction& tx) { value = tx.account(id)->gold; });
    return value;
  }

  // Declared before the storage, so the directory exists when the database is opened and is
  // removed only after the storage is destroyed.
  TempDir dir;
  SqliteStorage storage;
  // A promise can be fulfilled once, so a test may call holdWriter only once. It must also set
  // release before the returned future is destroyed, because that destructor waits for the task.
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
    // The index is captured by value because the loop goes on changing it while the threads run.
    outcomes.push_back(std::async(std::launch::async, [&, i] {
      try {
        storage.transact([&](StorageTransaction& tx) {
          tx.addGold(ids[i], 10);
          if (i == kRefused) throw ApiError(error::kNotEnoughGold);
          // The balance would be 0 + 10 - 1000 = -990. The exception then has to undo the 10 as
          // well, which the gold check below confirms.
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
  // With 24 accounts, 22 hold 10 gold and fill places 0 to 21. The refused and the broken request
  // leave theirs at 0 in places 22 and 23, so the board was rolled back along with the accounts.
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

  // The read runs on its own thread so that a blocked one shows up as a timeout instead of hanging
  // the test.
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
  // The writer is released before the assertion. A failed ASSERT returns at once, and the
  // destructors of the two futures would then wait for a task nobody lets go.
  release.set_value();
  held.get();
  ASSERT_TRUE(answered) << "the read waited for the write";
  const auto [top, storedGold] = read.get();
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top[0].nickname, "Ada");
  EXPECT_EQ(top[0].face, 2);
  // The held transaction has already added 100, but the read sees the committed 5. After the
  // release the sum is 105.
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

// A store that only counts what the group commit asks of it; its syncs wait until the test lets
// them end, and it fails where the test says.
class ScriptedBatch final : public GroupCommit::Batch {
 public:
  void begin() override {
    change([&] { ++begun; });
  }
  void apply(const GroupCommit::Work&) override {
    change([&] { ++applied; });
    if (failApply == applied) throw std::runtime_error("request refused");
  }
  void commit() override {
    change([&] { ++committed; });
    if (failCommit) throw std::runtime_error("commit failed");
  }
  void abandon() override {
    change([&] { ++abandoned; });
  }
  void sync() override {
    std::unique_lock lock(mutex);
    ++syncing;
    changed.notify_all();
    changed.wait(lock, [&] { return syncsAllowed >= syncing; });
    if (failSync) throw std::runtime_error("sync failed");
  }

  void allowSyncs(int count) {
    change([&] { syncsAllowed = count; });
  }
  // Waits (a while at most) until the counts say so.
  bool reaches(const std::function<bool()>& condition) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(10), condition);
  }

  std::mutex mutex;
  std::condition_variable changed;
  int begun = 0, applied = 0, committed = 0, abandoned = 0, syncing = 0;
  int syncsAllowed = 0;
  int failApply = 0;  // the number of the apply that throws; 0: none
  bool failCommit = false;
  bool failSync = false;

 private:
  template <typename Change>
  void change(Change&& what) {
    std::lock_guard lock(mutex);
    what();
    changed.notify_all();
  }
};

// What a request was told, and when.
struct Outcome {
  std::promise<std::string> told;  // "" for durable, else what failed it
  std::future<std::string> result = told.get_future();
  bool toldYet() { return result.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; }
};

void submit(GroupCommit& commits, Outcome& outcome) {
  commits.submit([](StorageTransaction&) {},
                 [&outcome](std::exception_ptr failure) {
                   std::string what;
                   if (failure) {
                     try {
                       std::rethrow_exception(failure);
                     } catch (const std::exception& problem) {
                       what = problem.what();
                     }
                   }
                   outcome.told.set_value(what);
                 });
}

TEST(GroupCommitPipelineTest, TheNextBatchIsAppliedDuringASyncAndEachRequestIsToldOnlyAfterItsOwn) {
  ScriptedBatch batch;
  Outcome first, second, third;
  {
    GroupCommit commits(batch, 512);
    submit(commits, first);
    ASSERT_TRUE(batch.reaches([&] { return batch.syncing == 1; }));
    // Arriving during the first sync, both join the next batch and are applied at once, but
    // that batch commits only once the sync is over.
    submit(commits, second);
    submit(commits, third);
    ASSERT_TRUE(batch.reaches([&] { return batch.applied == 3; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(first.toldYet());
    EXPECT_FALSE(second.toldYet());
    {
      std::lock_guard lock(batch.mutex);
      EXPECT_EQ(batch.committed, 1);
      EXPECT_EQ(batch.begun, 2);
    }
    batch.allowSyncs(1);
    EXPECT_EQ(first.result.get(), "");
    ASSERT_TRUE(batch.reaches([&] { return batch.syncing == 2; }));
    EXPECT_FALSE(second.toldYet());
    batch.allowSyncs(2);
    EXPECT_EQ(second.result.get(), "");
    EXPECT_EQ(third.result.get(), "");
  }
  EXPECT_EQ(batch.committed, 2);
}

TEST(GroupCommitPipelineTest, FullBatchesCommitBehindASyncAndTheNextSyncTakesThemAll) {
  ScriptedBatch batch;
  std::vector<Outcome> outcomes(5);
  {
    GroupCommit commits(batch, 2);
    submit(commits, outcomes[0]);
    ASSERT_TRUE(batch.reaches([&] { return batch.syncing == 1; }));
    for (std::size_t i = 1; i < outcomes.size(); ++i) submit(commits, outcomes[i]);
    // The batches (two requests at most) commit without waiting for the held sync. How the four are
    // cut into batches depends on when the writer wakes, so wait until every begun batch is committed.
    ASSERT_TRUE(batch.reaches([&] { return batch.applied == 5 && batch.committed == batch.begun; }));
    EXPECT_GE(batch.committed, 3);
    batch.allowSyncs(1);
    EXPECT_EQ(outcomes[0].result.get(), "");
    ASSERT_TRUE(batch.reaches([&] { return batch.syncing == 2; }));
    for (std::size_t i = 1; i < outcomes.size(); ++i) EXPECT_FALSE(outcomes[i].toldYet()) << i;
    batch.allowSyncs(2);
    for (std::size_t i = 1; i < outcomes.size(); ++i) EXPECT_EQ(outcomes[i].result.get(), "") << i;
  }
  EXPECT_EQ(batch.syncing, 2);
}

TEST(GroupCommitPipelineTest, AFailureReachesTheRequestsItTouchesOnly) {
  struct Case {
    const char* name;
    int failApply;  // counting the first request's
    bool failCommit;
    bool failSync;
    std::vector<std::string> told;
  };
  const Case cases[] = {
      {"a refused request", 3, false, false, {"", "request refused", ""}},
      {"a failed commit", 0, true, false, {"commit failed", "commit failed", "commit failed"}},
      {"a failed sync", 0, false, true, {"sync failed", "sync failed", "sync failed"}},
  };
  for (const auto& test : cases) {
    ScriptedBatch batch;
    batch.failApply = test.failApply;
    batch.failCommit = test.failCommit;
    batch.failSync = test.failSync;
    std::vector<Outcome> outcomes(3);
    {
      GroupCommit commits(batch, 512);
      // A first request whose sync waits holds the three in one batch.
      Outcome first;
      submit(commits, first);
      ASSERT_TRUE(batch.reaches([&] { return batch.syncing == 1 || batch.abandoned == 1; })) << test.name;
      for (auto& outcome : outcomes) submit(commits, outcome);
      ASSERT_TRUE(batch.reaches([&] { return batch.applied == 4 || batch.abandoned > 1; })) << test.name;
      batch.allowSyncs(1'000);
      first.result.get();
      for (std::size_t i = 0; i < outcomes.size(); ++i) EXPECT_EQ(outcomes[i].result.get(), test.told[i]) << test.name;
    }
    // A batch that failed to commit is undone and waits for no sync.
    if (test.failCommit) {
      EXPECT_EQ(batch.abandoned, batch.begun) << test.name;
      EXPECT_EQ(batch.syncing, 0) << test.name;
    }
  }
}

}  // namespace
