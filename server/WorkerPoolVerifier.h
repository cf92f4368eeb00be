#pragma once

#include "server/RunVerifier.h"

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace updraft::server {

// A bounded pool of worker processes (the game's program with --verify-worker: the same
// simulation, headless, without window, sound or server) that fly logs one at a time each.
// The game keeps its services in process-wide globals, one game per process, so each worker is
// a process of its own; a replay that crashes or hangs costs that worker, never the server.
// A worker starts when a run that will be flown starts and none is idle (it boots while the run
// flies), or else when first needed, up to the pool's size, and is started again when one dies
// or overruns.
class WorkerPoolVerifier : public RunVerifier {
 public:
  WorkerPoolVerifier(std::vector<std::string> command, int workers, std::chrono::milliseconds flightTimeout,
                     std::chrono::milliseconds queueTimeout);
  ~WorkerPoolVerifier() override;
  Flight fly(const std::string& logBytes) override;
  // Starts a worker for the coming flight unless one is idle or the pool is full.
  void prepare() override;

 private:
  struct Worker {
    pid_t pid = 0;
    int socket = -1;  // the worker's standard input and output
  };
  bool spawn(Worker& worker, std::string& problem);
  void retire(Worker& worker);
  Flight exchange(Worker& worker, const std::string& logBytes);

  const std::vector<std::string> command_;
  const int workers_;
  const std::chrono::milliseconds flightTimeout_, queueTimeout_;
  std::mutex mutex_;
  std::condition_variable freed_;
  std::vector<Worker> idle_;
  int busy_ = 0;
};

}  // namespace updraft::server
