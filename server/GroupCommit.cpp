#include "server/GroupCommit.h"

#include <algorithm>
#include <chrono>

namespace updraft::server {

GroupCommit::GroupCommit(Batch& batch, std::size_t maxBatch, BatchObserver observe)
    : batch_(batch),
      maxBatch_(std::max<std::size_t>(1, maxBatch)),
      observe_(std::move(observe)),
      thread_([this] { run(); }) {}

GroupCommit::~GroupCommit() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  queued_.notify_one();
  thread_.join();
}

void GroupCommit::submit(const Work& work) {
  auto request = std::make_shared<Request>(work);
  auto done = request->done.get_future();
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(request);
  }
  queued_.notify_one();
  done.get();
  for (const auto& next : request->wakes) {
    if (next) next->done.set_value();
  }
  if (request->failure) std::rethrow_exception(request->failure);
}

void GroupCommit::run() {
  std::vector<std::shared_ptr<Request>> requests;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping with nothing left
      const auto count = std::min(queue_.size(), maxBatch_);
      requests.assign(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(count));
      queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(count));
    }
    runBatch(requests);
  }
}

void GroupCommit::runBatch(const std::vector<std::shared_ptr<Request>>& requests) {
  try {
    batch_.begin();
    for (const auto& request : requests) {
      try {
        batch_.apply(*request->work);
      } catch (...) {
        request->failure = std::current_exception();
      }
    }
    const auto committing = std::chrono::steady_clock::now();
    batch_.commit();
    if (observe_) {
      observe_(requests.size(), std::chrono::duration<double>(std::chrono::steady_clock::now() - committing).count());
    }
  } catch (...) {
    const auto batchFailure = std::current_exception();
    batch_.abandon();
    for (const auto& request : requests) {
      if (!request->failure) request->failure = batchFailure;
    }
  }
  for (std::size_t i = 0; i < requests.size(); ++i) {
    for (std::size_t child = 0; child < 2; ++child) {
      const std::size_t next = 2 * i + 1 + child;
      if (next < requests.size()) requests[i]->wakes[child] = requests[next];
    }
  }
  if (!requests.empty()) requests.front()->done.set_value();
}

}  // namespace updraft::server
