#include "server/BoardFiller.h"

#include <exception>

namespace updraft::server {

namespace {
// A fill that failed (the database or Redis away) is tried again after this.
constexpr std::chrono::seconds kRetryPause{1};
}  // namespace

BoardFiller::BoardFiller(Boards& boards, Fill fill) : boards_(boards), fill_(std::move(fill)) {
  thread_ = std::thread([this] { run(); });
  notice();
}

BoardFiller::~BoardFiller() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void BoardFiller::notice() {
  if (boards_.complete()) return;
  {
    std::lock_guard lock(mutex_);
    wanted_ = true;
  }
  wake_.notify_one();
}

bool BoardFiller::waitForBoards(std::chrono::milliseconds patience) {
  if (boards_.complete()) return true;
  notice();
  std::unique_lock lock(mutex_);
  return filled_.wait_for(lock, patience, [&] { return stopping_ || boards_.complete(); }) && !stopping_;
}

void BoardFiller::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || wanted_; });
    if (stopping_) return;
    wanted_ = false;
    if (boards_.complete()) continue;
    lock.unlock();
    bool failed = false;
    try {
      fill_([this] {
        std::lock_guard stop(mutex_);
        return stopping_;
      });
    } catch (const std::exception&) {
      failed = true;
    }
    lock.lock();
    filled_.notify_all();
    // Tried again after a pause, or at once when the boards were lost again meanwhile.
    if (failed) wake_.wait_for(lock, kRetryPause, [&] { return stopping_; });
    if (!boards_.complete()) wanted_ = true;
  }
}

}  // namespace updraft::server
