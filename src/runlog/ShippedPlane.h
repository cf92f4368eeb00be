#pragma once
#include <optional>

#include "runlog/RunLog.h"

namespace runlog {

// The figures the shipped tables give the plane of this shop slot, as a log records them; none
// for a slot that holds no plane. A log whose plane differs was flown on other tables.
std::optional<Plane> shippedPlane(int shopId);

}  // namespace runlog
