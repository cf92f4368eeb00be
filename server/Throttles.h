#pragma once

#include <algorithm>

#include "server/RateLimiter.h"
#include "server/ServerSettings.h"

namespace updraft::server {

// The paces a server allows, each kept by its own limiter.
struct Throttles {
  explicit Throttles(const ServerLimits& limits)
      : logins(limits.loginBurst, limits.secondsPerLogin),
        newAccounts(limits.newAccountsPerHour, 3600 / std::max(limits.newAccountsPerHour, 1.0)),
        commits(limits.commitBurst, limits.secondsPerCommit) {}

  RateLimiter logins;       // by source address
  RateLimiter newAccounts;  // by source address
  RateLimiter commits;      // by account
};

}  // namespace updraft::server
