#pragma once

#include "server/RateLimiter.h"
#include "server/ServerSettings.h"

#include <functional>
#include <memory>
#include <string>

namespace updraft::server {

// The paces a server allows, each kept by its own limiter: in this process, or where every
// instance of the server keeps them together.
struct Throttles {
  // Makes the pace of one name with a burst and the seconds that give back one try.
  using MakePace = std::function<std::unique_ptr<Pace>(const std::string& name, double burst, double secondsPerTry)>;
  static MakePace inMemory();

  Throttles(const ServerLimits& limits, const MakePace& make);

  std::unique_ptr<Pace> logins;       // by source address
  std::unique_ptr<Pace> newAccounts;  // by source address
  std::unique_ptr<Pace> commits;      // by account
};

}  // namespace updraft::server
