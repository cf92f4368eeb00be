/*
 * Shows the sign-in calendar and claims one day of it. A claim judges the requested day against
 * the account's cycle, gives that day's gold or plane and records the day. The answer is built
 * from a cycle read afresh, so it shows the day as claimed.
 */
#include "server/ApiError.h"
#include "server/Blocks.h"
#include "server/CalendarDay.h"
#include "server/Payload.h"
#include "server/Route.h"
#include "server/SignInCycle.h"

#include <nlohmann/json.hpp>

namespace updraft::server {

namespace {

nlohmann::json signList(Call& call, const RouteContext& context) { return cycleOf(call, context).blocks(); }

nlohmann::json daySign(Call& call, const RouteContext& context) {
  const int day = static_cast<int>(integerField(call.payload, "dayNum", 1, context.tables.signDays()));
  const auto cycle = cycleOf(call, context);
  // With three days taken and none today, day 3 is already claimed, day 4 passes and day 5 is not
  // open yet; once day 4 is taken, day 5 waits for tomorrow.
  if (cycle.claimed(day)) throw ApiError(error::kDayAlreadyClaimed);
  if (!cycle.claimableNow(day)) throw ApiError(error::kDayNotOpenYet);

  const SignGift& sign = context.tables.signGift(day);
  if (sign.planeShopId == 0) {
    call.tx.addGold(call.accountId, sign.gift.count);
  } else {
    call.tx.addPlane(call.accountId, sign.planeShopId);
  }
  call.tx.recordSignIn(call.accountId, day, calendarDay(call.now, context.settings.dayBoundary));

  auto data = cycleOf(call, context).blocks();
  data["user"] = userBlock(call.tx, call.accountId);
  data["nowItem"] = itemBlock(sign.gift);
  return data;
}

}  // namespace

SignInCycle cycleOf(Call& call, const RouteContext& context) {
  return SignInCycle(*call.tx.account(call.accountId), calendarDay(call.now, context.settings.dayBoundary),
                     context.tables.signDays());
}

std::vector<Route> signInRoutes(const RouteContext& context) {
  return {
      {"/kwo/sign_list", true, false, [context](Call& call) { return signList(call, context); }, true},
      {"/kwo/day_sign", true, true, [context](Call& call) { return daySign(call, context); }},
  };
}

}  // namespace updraft::server
