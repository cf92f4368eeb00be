#include "server/RateLimiter.h"

#include <algorithm>

namespace updraft::server {

namespace {

// When the table reaches this many keys (then twice as many as a sweep left), the buckets that
// have filled up again are forgotten: they would act as new ones anyway, and a stream of new keys
// cannot grow the table without end.
constexpr std::size_t kKeysBeforeSweep = 4096;

}  // namespace

RateLimiter::RateLimiter(double burst, double secondsPerTry)
    : burst_(std::max(burst, 1.0)), secondsPerTry_(std::max(secondsPerTry, 0.0)), sweepAt_(kKeysBeforeSweep) {}

bool RateLimiter::tryTake(const std::string& key, std::int64_t now) {
  std::lock_guard lock(mutex_);
  if (buckets_.size() >= sweepAt_) {
    forgetFullBuckets(now);
    sweepAt_ = std::max(kKeysBeforeSweep, 2 * buckets_.size());
  }
  auto [found, isNew] = buckets_.try_emplace(key, Bucket{burst_, now});
  Bucket& bucket = found->second;
  if (!isNew && now > bucket.updatedAt) {
    const double refill = secondsPerTry_ == 0 ? burst_ : static_cast<double>(now - bucket.updatedAt) / secondsPerTry_;
    bucket.tries = std::min(burst_, bucket.tries + refill);
    bucket.updatedAt = now;
  }
  if (bucket.tries < 1) return false;
  bucket.tries -= 1;
  return true;
}

void RateLimiter::forgetFullBuckets(std::int64_t now) {
  std::erase_if(buckets_, [&](const auto& entry) {
    const Bucket& bucket = entry.second;
    return secondsPerTry_ == 0 || bucket.tries + static_cast<double>(now - bucket.updatedAt) / secondsPerTry_ >= burst_;
  });
}

}  // namespace updraft::server
