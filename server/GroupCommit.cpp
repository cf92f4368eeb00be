/*
 * Passes each request from submit through two threads. The batch thread takes requests from the
 * queue, applies and commits them, and hands them over in unsynced_; the sync thread swaps that
 * list out, syncs once and calls the completions. One mutex guards the queue, that list and the
 * flags, and is released while work, commits, syncs and completions run.
 */
#include "server/GroupCommit.h"

#include "server/ThreadName.h"

#include <algorithm>
#include <chrono>
#include <iterator>

namespace updraft::server {

GroupCommit::GroupCommit(Batch& batch, std::size_t maxBatch, SyncObserver observe)
    : batch_(batch),
      maxBatch_(std::max<std::size_t>(1, maxBatch)),
      observe_(std::move(observe)),
      syncer_([this] {
        nameThisThread("updraft-sync");
        syncBatches();
      }),
      writer_([this] {
        nameThisThread("updraft-write");
        writeBatches();
      }) {}

// The batch thread is joined first because it may still be waiting for a sync to end, which needs
// the sync thread alive. Only then can no further batch arrive, so writerDone_ lets the sync
// thread finish what is left and return.
GroupCommit::~GroupCommit() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  queued_.notify_one();
  writer_.join();
  {
    std::lock_guard lock(mutex_);
    writerDone_ = true;
  }
  committed_.notify_one();
  syncer_.join();
}

void GroupCommit::submit(Work work, Done done) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(Request{std::move(work), std::move(done), nullptr});
  }
  queued_.notify_one();
}

void GroupCommit::writeBatches() {
  std::vector<Request> batch;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping with nothing left
    }
    std::exception_ptr broken;
    try {
      batch_.begin();
      // The queue is still untouched here; the first round of this call takes what woke the
      // thread.
      applyWhileSyncing(batch);
      batch_.commit();
    } catch (...) {
      broken = std::current_exception();
    }
    if (broken) {
      batch_.abandon();
      // A batch that cannot begin still takes what waits, or it would be tried again at once.
      if (batch.empty()) {
        std::lock_guard lock(mutex_);
        const auto count = static_cast<std::ptrdiff_t>(std::min(queue_.size(), maxBatch_));
        std::move(queue_.begin(), queue_.begin() + count, std::back_inserter(batch));
        queue_.erase(queue_.begin(), queue_.begin() + count);
      }
      for (auto& request : batch) {
        if (!request.failure) request.failure = broken;
      }
      // Nothing of it is kept, so nothing waits for a sync.
      complete(batch);
      batch.clear();
      continue;
    }
    {
      std::lock_guard lock(mutex_);
      std::move(batch.begin(), batch.end(), std::back_inserter(unsynced_));
      // Set under the same lock as the handover, so the next batch sees a sync under way even
      // before the sync thread wakes.
      syncing_ = true;
    }
    batch.clear();
    committed_.notify_one();
  }
}

void GroupCommit::applyWhileSyncing(std::vector<Request>& batch) {
  std::vector<Request> arrived;
  std::unique_lock lock(mutex_);
  for (;;) {
    // With maxBatch_ 4, three requests applied and five queued, this takes one; the batch is then
    // full and four stay queued.
    const auto count = static_cast<std::ptrdiff_t>(std::min(queue_.size(), maxBatch_ - batch.size()));
    std::move(queue_.begin(), queue_.begin() + count, std::back_inserter(arrived));
    queue_.erase(queue_.begin(), queue_.begin() + count);
    lock.unlock();
    for (auto& request : arrived) {
      try {
        batch_.apply(request.work);
      } catch (...) {
        request.failure = std::current_exception();
      }
      batch.push_back(std::move(request));
    }
    arrived.clear();
    lock.lock();
    // The batch commits as soon as nothing holds it: a full batch, or no sync under way to wait for.
    if (batch.size() >= maxBatch_ || !syncing_) return;
    // When the sync ends with nothing queued, the next round takes zero requests and returns.
    queued_.wait(lock, [this] { return !queue_.empty() || !syncing_; });
  }
}

void GroupCommit::syncBatches() {
  std::vector<Request> synced;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      committed_.wait(lock, [this] { return writerDone_ || !unsynced_.empty(); });
      if (unsynced_.empty()) return;  // the writer has stopped and everything is synced
      synced.swap(unsynced_);
    }
    std::exception_ptr failure;
    const auto started = std::chrono::steady_clock::now();
    try {
      batch_.sync();
    } catch (...) {
      failure = std::current_exception();
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    {
      std::lock_guard lock(mutex_);
      // A full batch may have committed during this sync; the flag then stays set, since another
      // sync follows at once.
      if (unsynced_.empty()) syncing_ = false;
    }
    // The next batch commits while these are told.
    queued_.notify_one();
    if (observe_ && !failure) observe_(synced.size(), took.count());
    for (auto& request : synced) {
      // A request whose own work threw keeps that failure even if the sync fails too.
      if (!request.failure) request.failure = failure;
    }
    complete(synced);
    synced.clear();
  }
}

// Also runs on the batch thread for a batch that failed, so completions can overlap across the two
// threads.
void GroupCommit::complete(std::vector<Request>& requests) {
  for (auto& request : requests) request.done(request.failure);
}

}  // namespace updraft::server
