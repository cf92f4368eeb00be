#pragma once

#include "server/Boards.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace updraft::server {

// Fills the boards from the database on a thread of its own whenever they are found incomplete
// (at start, or after Redis lost them), so that nothing waits for a fill of a million players:
// requests go on, and their changes reach the boards as they commit, later than the fill's
// snapshot. Only board queries wait, a little, and then are told to come back.
class BoardFiller {
 public:
  // `fill` loads every account and marks the boards complete; it is told to give up when
  // `stopping` turns true.
  using Fill = std::function<void(const std::function<bool()>& stopping)>;

  BoardFiller(Boards& boards, Fill fill);
  ~BoardFiller();
  BoardFiller(const BoardFiller&) = delete;
  BoardFiller& operator=(const BoardFiller&) = delete;

  // Starts a fill when the boards are incomplete and none is under way.
  void notice();
  // Whether the boards are complete, waiting at most `patience` for a fill under way.
  bool waitForBoards(std::chrono::milliseconds patience);

 private:
  void run();

  Boards& boards_;
  const Fill fill_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable filled_;
  bool wanted_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace updraft::server
