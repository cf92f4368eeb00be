#pragma once

#include "runlog/RunLog.h"

#include <cstdint>
#include <string>

namespace updraft::server {

// What a run commit's log showed when flown again, worked out before the commit's transaction
// so that a flight never holds up a batch of writes.
struct RunCheck {
  bool carried = false;  // the commit carries a ticket id and a log
  std::string runId;
  int refusal = 0;          // an error code when the log cannot count, 0 when it was flown
  std::string detail;       // why, for the server's log
  runlog::RunLog claimed;   // the log as the client sent it
  runlog::RunLog replayed;  // as the server's flight wrote it
};

}  // namespace updraft::server
