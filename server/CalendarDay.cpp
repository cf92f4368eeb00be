/*
 * Turns an instant into a day number by adding the zone's offset and dividing by the length of a
 * day, rounding down.
 */
#include "server/CalendarDay.h"

#include <ctime>

namespace updraft::server {

namespace {

constexpr std::int64_t kSecondsPerDay = 86'400;

// Plain division rounds toward zero, which would put the second before 1970 on day 0; here -1 /
// 86400 gives -1.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

}  // namespace

std::int64_t calendarDay(std::int64_t unixSeconds, const DayBoundary& boundary) {
  std::int64_t offsetSeconds = std::int64_t{boundary.utcOffsetMinutes} * 60;
  if (boundary.hostLocal) {
    const auto instant = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&instant, &local);
    // The offset in force at that very instant, so daylight saving time is counted.
    offsetSeconds = local.tm_gmtoff;
  }
  return floorDiv(unixSeconds + offsetSeconds, kSecondsPerDay);
}

}  // namespace updraft::server
