#pragma once

#include "server/ServerSettings.h"

#include <cstdint>
#include <string_view>

namespace updraft::server {

// Counts and logs the route, the account (0 before a login) and which limit a request went
// over, then answers the code (by default the ceiling code 201); the request's transaction is
// rolled back, so nothing of it is kept.
[[noreturn]] void refuseOverLimit(const ServerSettings& settings, std::string_view route, std::int64_t accountId,
                                  std::string_view limit, int code = 201);
// The same for a pace the request will keep within later: answers 202, "not yet".
[[noreturn]] void refuseForNow(const ServerSettings& settings, std::string_view route, std::int64_t accountId,
                               std::string_view limit);

}  // namespace updraft::server
