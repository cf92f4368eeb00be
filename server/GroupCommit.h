#pragma once

#include "server/Storage.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace updraft::server {

// Write requests applied in batches on one thread and made durable on another: every request
// waiting when a batch starts joins it, and so does every one that arrives while the previous
// batch's sync runs; the batch is one transaction, made durable by one sync (one sync may take
// several batches), and each request is told only after that sync. No thread waits for a
// request: its completion is called, on the sync thread, once it is durable or has failed. A
// request that fails is undone alone and gets its own failure.
class GroupCommit {
 public:
  using Work = Storage::Work;
  using Done = Storage::Done;

  // What a store does for the batches.
  class Batch {
   public:
    virtual ~Batch() = default;
    // The next four are called only from the batch thread.
    virtual void begin() = 0;
    // Runs one request so that its failure undoes its own changes only, then rethrows.
    virtual void apply(const Work& work) = 0;
    // Ends the batch's transaction: seen from now on, durable once synced.
    virtual void commit() = 0;
    // Undoes the whole batch after begin or commit failed.
    virtual void abandon() = 0;
    // Makes every batch committed so far durable; called only from the sync thread, while the
    // batch thread may be applying the next batch.
    virtual void sync() = 0;
  };

  // Told of each sync: the requests it made durable and the seconds it took.
  using SyncObserver = std::function<void(std::size_t requests, double syncSeconds)>;

  GroupCommit(Batch& batch, std::size_t maxBatch, SyncObserver observe = {});
  // Finishes every request already submitted.
  ~GroupCommit();
  GroupCommit(const GroupCommit&) = delete;
  GroupCommit& operator=(const GroupCommit&) = delete;

  // Queues the work and returns; `done` gets null once the work is durable, or what the work
  // threw or what failed its batch.
  void submit(Work work, Done done);

 private:
  struct Request {
    Work work;
    Done done;
    std::exception_ptr failure;
  };

  void writeBatches();
  void syncBatches();
  // Applies what waits, then what arrives while a sync runs, up to a full batch.
  void applyWhileSyncing(std::vector<Request>& batch);
  static void complete(std::vector<Request>& requests);

  Batch& batch_;
  const std::size_t maxBatch_;
  const SyncObserver observe_;
  std::mutex mutex_;
  std::condition_variable queued_;     // the batch thread's: requests, or a sync done
  std::condition_variable committed_;  // the sync thread's: batches to sync
  std::deque<Request> queue_;
  std::vector<Request> unsynced_;  // committed, waiting for the next sync
  bool syncing_ = false;
  bool stopping_ = false;
  bool writerDone_ = false;
  std::thread syncer_;
  std::thread writer_;
};

}  // namespace updraft::server
