#include "server/SignInCycle.h"

namespace updraft::server {

namespace {

// Day statuses of the calendar.
constexpr int kClaimed = 1;
constexpr int kClaimableNow = 0;
constexpr int kNotYet = 2;

}  // namespace

SignInCycle::SignInCycle(const Account& account, std::int64_t today, int days)
    : taken_(account.signDaysTaken), days_(days), claimedToday_(account.lastSignDay && *account.lastSignDay >= today) {
  // A completed cycle shows as done for the rest of its last day, then starts again.
  if (over() && !claimedToday_) taken_ = 0;
}

nlohmann::json SignInCycle::blocks() const {
  auto list = nlohmann::json::array();
  for (int day = 1; day <= days_; ++day) {
    list.push_back(claimed(day) ? kClaimed : claimableNow(day) ? kClaimableNow : kNotYet);
  }
  return {{"signList", list}, {"nowDay", today()}, {"isSignOver", over()}};
}

}  // namespace updraft::server
