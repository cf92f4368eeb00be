#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace updraft::server {

// A pace each key must keep: spends one try of the key at time `now` (seconds), false when none
// is left.
class Pace {
 public:
  virtual ~Pace() = default;
  virtual bool tryTake(const std::string& key, std::int64_t now) = 0;
};

// A bucket of `burst` tries per key, refilled one try every `secondsPerTry`: a key may spend the
// whole burst at once, and then keeps the sustained pace. Safe to use from many threads; kept in
// this process.
class RateLimiter final : public Pace {
 public:
  RateLimiter(double burst, double secondsPerTry);

  bool tryTake(const std::string& key, std::int64_t now) override;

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
