#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace updraft::server {

// Connections to one service shared by the request threads: each request leases one of its
// own, opened when none is idle, up to a ceiling past which requests wait. A lease marked
// broken closes its connection instead of giving it back, and the idle ones with it: a service
// that dropped one (a restart) has most likely dropped them all.
template <typename Connection>
class ConnectionPool {
 public:
  using Open = std::function<std::unique_ptr<Connection>()>;

  class Lease {
   public:
    Lease(ConnectionPool& pool, std::unique_ptr<Connection> connection)
        : pool_(pool), connection_(std::move(connection)) {}
    ~Lease() {
      if (broken_) {
        pool_.dropAll();
      } else {
        pool_.giveBack(std::move(connection_));
      }
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    Connection& operator*() const { return *connection_; }
    Connection* operator->() const { return connection_.get(); }
    void markBroken() { broken_ = true; }

   private:
    ConnectionPool& pool_;
    std::unique_ptr<Connection> connection_;
    bool broken_ = false;
  };

  ConnectionPool(Open open, std::size_t maxOpen) : open_(std::move(open)), maxOpen_(maxOpen) {}

  // Connections open now, and of those the ones leased, for the metrics.
  struct Use {
    std::size_t open = 0;
    std::size_t leased = 0;
  };
  Use use() const {
    std::lock_guard lock(mutex_);
    return {openCount_, openCount_ - idle_.size()};
  }

  // Throws what opening a connection throws.
  Lease lease() {
    std::unique_lock lock(mutex_);
    returned_.wait(lock, [this] { return !idle_.empty() || openCount_ < maxOpen_; });
    if (!idle_.empty()) {
      auto connection = std::move(idle_.back());
      idle_.pop_back();
      return Lease(*this, std::move(connection));
    }
    ++openCount_;
    lock.unlock();
    try {
      return Lease(*this, open_());
    } catch (...) {
      dropAll();
      throw;
    }
  }

 private:
  void giveBack(std::unique_ptr<Connection> connection) {
    {
      std::lock_guard lock(mutex_);
      idle_.push_back(std::move(connection));
    }
    returned_.notify_one();
  }

  // Forgets a leased connection that is gone, and every idle one.
  void dropAll() {
    std::vector<std::unique_ptr<Connection>> closing;
    {
      std::lock_guard lock(mutex_);
      openCount_ -= 1 + idle_.size();
      closing.swap(idle_);
    }
    returned_.notify_all();
  }

  Open open_;
  const std::size_t maxOpen_;
  mutable std::mutex mutex_;
  std::condition_variable returned_;
  std::vector<std::unique_ptr<Connection>> idle_;
  std::size_t openCount_ = 0;
};

}  // namespace updraft::server
