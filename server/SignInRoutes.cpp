/*
 * Serves the sign-in calendar: one route reports the status of each day, the other claims a day
 * and pays its gift. Both rebuild a cycle from the stored account, so nothing is kept between
 * requests. A claim is validated, paid and recorded in one transaction, and the account is then
 * read again so that the answer already shows it.
 */
#include "server/ApiError.h"
#include "server/Blocks.h"
#include "server/CalendarDay.h"
#include "server/Payload.h"
#include "server/Route.h"

#include <nlohmann/json.hpp>

namespace updraft::server {

namespace {

// Day statuses of the calendar.
constexpr int kClaimed = 1;
constexpr int kClaimableNow = 0;
constexpr int kNotYet = 2;

// One cycle per account: days are claimed in order, at most one per calendar day.
class SignInCycle {
public:
  // A last claim dated after today also counts as made today, so moving the clock back opens no
  // second claim.
  SignInCycle(const Account& account, std::int64_t today, int days)
      : taken_(account.signDaysTaken), days_(days),
        claimedToday_(account.lastSignDay && *account.lastSignDay >= today) {}

  bool over() const { return taken_ >= days_; }
  int nextDay() const { return over() ? days_ : taken_ + 1; }
  bool claimableNow(int day) const { return !over() && !claimedToday_ && day == taken_ + 1; }
  bool claimed(int day) const { return day <= taken_; }

  // With 3 of 7 days taken and none claimed today, signList is 1,1,1,0,2,2,2 and nowDay is 4.
  // After today's claim it is 1,1,1,1,2,2,2 and nowDay is 5.
  nlohmann::json blocks() const {
    auto list = nlohmann::json::array();
    for (int day = 1; day <= days_; ++day) {
      list.push_back(claimed(day) ? kClaimed : claimableNow(day) ? kClaimableNow : kNotYet);
    }
    return {{"signList", list}, {"nowDay", nextDay()}, {"isSignOver", over()}};
  }

private:
  int taken_;
  int days_;
  bool claimedToday_;
};

SignInCycle cycleOf(Call& call, const RouteContext& context) {
  return SignInCycle(*call.tx.account(call.accountId),
                     calendarDay(call.now, context.settings.dayBoundary), context.tables.signDays());
}

nlohmann::json signList(Call& call, const RouteContext& context) {
  return cycleOf(call, context).blocks();
}

nlohmann::json daySign(Call& call, const RouteContext& context) {
  const int day = static_cast<int>(integerField(call.payload, "dayNum", 1, context.tables.signDays()));
  const auto cycle = cycleOf(call, context);
  // Tested first because a claimed day is not claimable either and would get the less exact error.
  if (cycle.claimed(day)) throw ApiError(error::kDayAlreadyClaimed);
  if (!cycle.claimableNow(day)) throw ApiError(error::kDayNotClaimable);

  const SignGift& sign = context.tables.signGift(day);
  if (sign.planeShopId == 0) {
    call.tx.addGold(call.accountId, sign.gift.count);
  } else {
    call.tx.addPlane(call.accountId, sign.planeShopId);
  }
  // The day number can be stored as the count of days taken because a claimable day is the count
  // plus one.
  call.tx.recordSignIn(call.accountId, day, calendarDay(call.now, context.settings.dayBoundary));

  auto data = cycleOf(call, context).blocks();
  data["user"] = userBlock(call.tx, call.accountId);
  data["nowItem"] = itemBlock(sign.gift);
  return data;
}

}  // namespace

std::vector<Route> signInRoutes(const RouteContext& context) {
  return {
      {"/kwo/sign_list", true, false, [context](Call& call) { return signList(call, context); }, true},
      {"/kwo/day_sign", true, true, [context](Call& call) { return daySign(call, context); }},
  };
}

}  // namespace updraft::server
