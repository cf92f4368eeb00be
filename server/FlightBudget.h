#pragma once

#include "server/Storage.h"

#include <cstdint>
#include <optional>

namespace updraft::server {

// The flight time an account may still claim in its commits. It grows with wall time, a second a
// second, from when the account was first seen, up to the longest run a player can fly, so an
// idle account banks at most one run; each commit spends the flight its score and stars need
// (CommitLimits::flightSeconds). A player never flies faster than the wall clock runs, so an
// honest account always holds what its runs claim, however it spreads them.
class FlightBudget {
 public:
  explicit FlightBudget(double longestRunSeconds) : longestRun_(longestRunSeconds) {}

  // The balance of an account whose budget starts now.
  static FlightBalance startingAt(std::int64_t now) { return FlightBalance{0, now}; }
  // What the balance holds at `now`: nothing before it has started.
  double available(const FlightBalance& balance, std::int64_t now) const;
  // The balance once `seconds` are spent at `now`; absent when it does not hold them.
  std::optional<FlightBalance> spend(const FlightBalance& balance, std::int64_t now, double seconds) const;
  // The balance once `seconds` are spent at `now`, as far as it holds them (never below empty).
  FlightBalance spendAtMost(const FlightBalance& balance, std::int64_t now, double seconds) const;

 private:
  double longestRun_;
};

}  // namespace updraft::server
