#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/platform/Work.h"

namespace engine {
namespace {

// A few workers shared by all aside work: a burst of decodes does not start a thread each, and
// at exit the workers are joined, so no decode outlives the program half done.
class AsideWorkers {
 public:
  AsideWorkers() {
    const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    for (unsigned i = 0; i < count; ++i) threads_.emplace_back([this] { serve(); });
  }
  ~AsideWorkers() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      work_.clear();  // what has not begun is dropped with the program
    }
    ready_.notify_all();
    for (auto& t : threads_) t.join();
  }
  void post(std::function<void()> work) {
    {
      std::lock_guard lock(mutex_);
      work_.push_back(std::move(work));
    }
    ready_.notify_one();
  }

 private:
  void serve() {
    for (;;) {
      std::function<void()> work;
      {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return stopping_ || !work_.empty(); });
        if (stopping_) return;
        work = std::move(work_.front());
        work_.pop_front();
      }
      work();
    }
  }

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> work_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace

std::launch workLaunch() { return std::launch::async; }

void runAside(std::function<void()> work, const std::weak_ptr<MainThreadQueue>&) {
  static AsideWorkers workers;
  workers.post(std::move(work));
}

}  // namespace engine
