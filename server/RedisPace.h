#pragma once

#include "server/RateLimiter.h"
#include "server/Redis.h"

#include <string>

namespace updraft::server {

// A RateLimiter's pace kept in Redis, so that every server instance spends from the same
// buckets. A bucket left alone long enough to fill up again expires.
class RedisPace final : public Pace {
 public:
  // `prefix` names the buckets of this pace apart from every other.
  RedisPace(redis::Client& redis, std::string prefix, double burst, double secondsPerTry);

  bool tryTake(const std::string& key, std::int64_t now) override;

 private:
  redis::Client& redis_;
  const std::string prefix_;
  const std::string burst_;
  const std::string secondsPerTry_;
  const std::string lifetime_;
};

}  // namespace updraft::server
