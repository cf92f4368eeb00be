/*
 * Builds the login, new-account and commit limiters through a factory the caller supplies.
 */
#include "server/Throttles.h"

#include <algorithm>

namespace updraft::server {

// The limiter's name goes unused here.
Throttles::MakePace Throttles::inMemory() {
  return [](const std::string&, double burst, double secondsPerTry) {
    return std::make_unique<RateLimiter>(burst, secondsPerTry);
  };
}

// Twenty new accounts an hour gives 180 seconds per try; limits below 1 divide as 1, so the wait
// never exceeds 3600.
Throttles::Throttles(const ServerLimits& limits, const MakePace& make)
    : logins(make("logins", limits.loginBurst, limits.secondsPerLogin)),
      newAccounts(make("new-accounts", limits.newAccountsPerHour, 3600 / std::max(limits.newAccountsPerHour, 1.0))),
      commits(make("commits", limits.commitBurst, limits.secondsPerCommit)) {}

}  // namespace updraft::server
