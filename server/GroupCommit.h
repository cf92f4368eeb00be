#pragma once

#include "server/Storage.h"

#include <array>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace updraft::server {

// Write requests applied in batches on one thread: every request waiting when a batch starts
// joins it, the batch is one transaction made durable by one sync, and each request is answered
// only after that sync. A request that fails is undone alone and gets its own failure.
class GroupCommit {
 public:
  using Work = std::function<void(StorageTransaction&)>;

  // What a store does for the batches; called only from the batch thread.
  class Batch {
   public:
    virtual ~Batch() = default;
    virtual void begin() = 0;
    // Runs one request so that its failure undoes its own changes only, then rethrows.
    virtual void apply(const Work& work) = 0;
    // Returns once the batch is durable.
    virtual void commit() = 0;
    // Undoes the whole batch after begin or commit failed.
    virtual void abandon() = 0;
  };

  // Told of each batch made durable: its requests and the seconds its commit took.
  using BatchObserver = std::function<void(std::size_t requests, double commitSeconds)>;

  GroupCommit(Batch& batch, std::size_t maxBatch, BatchObserver observe = {});
  // Finishes every request already submitted.
  ~GroupCommit();
  GroupCommit(const GroupCommit&) = delete;
  GroupCommit& operator=(const GroupCommit&) = delete;

  // Blocks until the work is durable; rethrows what the work threw or what failed the batch.
  void submit(const Work& work);

 private:
  // Shared by the waiting thread and the batch thread, so neither outlives what the other uses.
  struct Request {
    explicit Request(const Work& job) : work(&job) {}
    const Work* work;
    std::exception_ptr failure;
    std::promise<void> done;
    // Woken by this request's thread once it is awake: the batch thread wakes only the first,
    // and a batch wakes as a tree instead of one by one on the batch thread.
    std::array<std::shared_ptr<Request>, 2> wakes;
  };

  void run();
  void runBatch(const std::vector<std::shared_ptr<Request>>& requests);

  Batch& batch_;
  const std::size_t maxBatch_;
  const BatchObserver observe_;
  std::mutex mutex_;
  std::condition_variable queued_;
  std::deque<std::shared_ptr<Request>> queue_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace updraft::server
