#pragma once
#include <functional>
#include <mutex>
#include <vector>

#include "engine/core/ErrorHandler.h"

namespace engine {

// Work posted from any thread, run on the main thread in a later frame.
class MainThreadQueue {
 public:
  void post(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(fn));
  }
  // Runs what was posted before this call; what those post runs next frame.
  void drain() {
    std::vector<std::function<void()>> now;
    {
      std::lock_guard lock(mutex_);
      now.swap(pending_);
    }
    for (auto& fn : now) invokeGuarded(fn);
  }
  bool empty() const {
    std::lock_guard lock(mutex_);
    return pending_.empty();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace engine
