#pragma once

#include "server/ServerSettings.h"

#include <cstdint>

namespace updraft::server {

// Number of the calendar day (days since 1970-01-01 on the configured clock face) that
// holds the given instant; consecutive days have consecutive numbers.
std::int64_t calendarDay(std::int64_t unixSeconds, const DayBoundary& boundary);

}  // namespace updraft::server
