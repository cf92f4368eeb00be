#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace updraft::server {

// A bucket of `burst` tries per key, refilled one try every `secondsPerTry`: a key may spend the
// whole burst at once, and then keeps the sustained pace. Safe to use from many threads.
class RateLimiter {
public:
  RateLimiter(double burst, double secondsPerTry);

  // Spends one try of this key at time `now` (seconds); false when the bucket is empty.
  bool tryTake(const std::string& key, std::int64_t now);

private:
  struct Bucket {
    double tries = 0;
    std::int64_t updatedAt = 0;
  };
  void forgetFullBuckets(std::int64_t now);

  double burst_;
  double secondsPerTry_;
  std::size_t sweepAt_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace updraft::server
