#pragma once

#include "server/Route.h"
#include "server/Storage.h"

#include <cstdint>

#include <nlohmann/json.hpp>

namespace updraft::server {

// The seven-day sign-in cycle of one account: days are claimed in order, at most one per
// calendar day; the day after the last day was claimed a new cycle starts at day 1.
class SignInCycle {
 public:
  SignInCycle(const Account& account, std::int64_t today, int days);

  // Every day of the cycle has been claimed, the last of them today.
  bool over() const { return taken_ >= days_; }
  bool claimed(int day) const { return day <= taken_; }
  bool claimableNow(int day) const { return !claimedToday_ && day == taken_ + 1; }
  // A day can be claimed today.
  bool open() const { return claimableNow(taken_ + 1); }
  // The day that belongs to today: the one claimed today, or else the one that can be.
  int today() const { return claimedToday_ ? taken_ : taken_ + 1; }

  // The calendar's blocks: "signList", "nowDay" and "isSignOver".
  nlohmann::json blocks() const;

 private:
  int taken_;
  int days_;
  bool claimedToday_;
};

// The calling account's cycle as of the call's time.
SignInCycle cycleOf(Call& call, const RouteContext& context);

}  // namespace updraft::server
