/*
 * Balances grow without a timer: `available` derives the amount from the stored seconds and the
 * time since `at`, and both spends build a new balance on it.
 */
#include "server/FlightBudget.h"

#include <algorithm>

namespace updraft::server {

double FlightBudget::available(const FlightBalance& balance, std::int64_t now) const {
  // An `at` of 0 means not started; without this, all of `now` would count as grown time.
  if (balance.at == 0) return 0;
  const auto grown = static_cast<double>(std::max<std::int64_t>(now - balance.at, 0));
  return std::min(longestRun_, balance.seconds + grown);
}

std::optional<FlightBalance> FlightBudget::spend(const FlightBalance& balance, std::int64_t now, double seconds) const {
  const double held = available(balance, now);
  // Spending 0 seconds passes the second test, so the first keeps an unstarted balance from
  // starting here.
  if (balance.at == 0 || seconds > held) return std::nullopt;
  // A clock that stepped back keeps the later time, so the same seconds never grow twice.
  return FlightBalance{held - seconds, std::max(now, balance.at)};
}

FlightBalance FlightBudget::spendAtMost(const FlightBalance& balance, std::int64_t now, double seconds) const {
  if (balance.at == 0) return balance;
  // Holding 100 and spending 150 leaves 0, not a refusal.
  return FlightBalance{std::max(0.0, available(balance, now) - seconds), std::max(now, balance.at)};
}

}  // namespace updraft::server
