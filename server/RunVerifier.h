#pragma once

#include "runlog/RunLog.h"

#include <string>

namespace updraft::server {

// Flies a run log again with the game's own simulation and gives back the log the replay wrote
// (its result, checkpoints and final digest), or why it could not be flown.
class RunVerifier {
 public:
  struct Flight {
    bool flown = false;
    runlog::RunLog replayed;
    std::string problem;  // when not flown
    bool busy = false;    // not flown for want of a worker in time: the commit may come again
  };
  virtual ~RunVerifier() = default;
  virtual Flight fly(const std::string& logBytes) = 0;
  // A run has started that will be flown again: whatever flying needs may get ready meanwhile.
  virtual void prepare() {}
};

}  // namespace updraft::server
