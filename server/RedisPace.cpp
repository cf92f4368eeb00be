/*
 * Runs each try as one Lua script, so refilling and spending a bucket is a single atomic step in
 * Redis. The constructor turns the limits into script arguments once, and tryTake sends them with
 * the caller's time.
 */
#include "server/RedisPace.h"

#include <algorithm>
#include <cmath>

namespace updraft::server {

namespace {

// The bucket's tries and when they were counted, refilled for the time since; one try taken
// when there is one.
constexpr const char* kTake = R"lua(
local burst = tonumber(ARGV[1])
local perTry = tonumber(ARGV[2])
local now = tonumber(ARGV[3])
local tries = tonumber(redis.call('HGET', KEYS[1], 'tries') or burst)
local at = tonumber(redis.call('HGET', KEYS[1], 'at') or now)
if now > at then
  if perTry == 0 then tries = burst else tries = math.min(burst, tries + (now - at) / perTry) end
  at = now
end
if tries < 1 then return 0 end
redis.call('HSET', KEYS[1], 'tries', string.format('%.17g', tries - 1), 'at', string.format('%d', at))
redis.call('EXPIRE', KEYS[1], ARGV[4])
return 1
)lua";

// Seventeen significant digits carry a double through text unchanged.
std::string text(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  return buffer;
}

}  // namespace

// A burst below 1 would refuse every try, hence the floor. Burst 5 at 2.5 seconds per try lives
// ceil(12.5) + 1 = 14 seconds, by when it is full anyway.
RedisPace::RedisPace(redis::Client& redis, std::string prefix, double burst, double secondsPerTry)
    : redis_(redis),
      prefix_(std::move(prefix)),
      burst_(text(std::max(burst, 1.0))),
      secondsPerTry_(text(std::max(secondsPerTry, 0.0))),
      lifetime_(std::to_string(
          static_cast<std::int64_t>(std::ceil(std::max(burst, 1.0) * std::max(secondsPerTry, 0.0))) + 1)) {}

// A refused try writes nothing, so it delays neither refill nor expiry.
bool RedisPace::tryTake(const std::string& key, std::int64_t now) {
  return redis_.run({"EVAL", kTake, "1", prefix_ + key, burst_, secondsPerTry_, std::to_string(now), lifetime_})
             .integer() == 1;
}

}  // namespace updraft::server
