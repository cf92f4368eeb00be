// The boards are filled on a thread of their own; board queries wait a little for a fill under
// way, then are told to come back.
#include "server/BoardFiller.h"
#include "server/MemoryBoards.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>

using namespace updraft::server;
using namespace std::chrono_literals;

namespace {

TEST(BoardFillerTest, BoardsAreFilledOnceInTheBackgroundWhileQueriesGiveUpAfterTheirPatience) {
  MemoryBoards boards;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> fills = 0;
  BoardFiller filler(boards, [&](const std::function<bool()>&) {
    ++fills;
    released.wait();
    boards.markComplete();
  });
  EXPECT_FALSE(filler.waitForBoards(30ms));
  filler.notice();
  EXPECT_FALSE(filler.waitForBoards(0ms));
  release.set_value();
  EXPECT_TRUE(filler.waitForBoards(10s));
  filler.notice();
  EXPECT_EQ(fills, 1);
}

TEST(BoardFillerTest, AFailedFillIsTriedAgainAndAStopEndsAFillUnderWay) {
  MemoryBoards boards;
  std::atomic<int> fills = 0;
  {
    BoardFiller filler(boards, [&](const std::function<bool()>& stopping) {
      if (++fills == 1) throw std::runtime_error("database away");
      while (!stopping()) std::this_thread::yield();
    });
    while (fills < 2) std::this_thread::yield();
    EXPECT_FALSE(filler.waitForBoards(0ms));
  }  // returns only once the second fill has seen the stop
  EXPECT_EQ(fills, 2);
  EXPECT_FALSE(boards.complete());
}

}  // namespace
