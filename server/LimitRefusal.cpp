/*
 * Ends a request that went over a limit: the log callback, if set, gets the details first, since
 * the exception carries only the error code.
 */
#include "server/LimitRefusal.h"

#include "server/ApiError.h"

#include <string>

namespace updraft::server {

void refuseOverLimit(const ServerSettings& settings, std::string_view route, std::int64_t accountId,
                     std::string_view limit) {
  if (settings.log) {
    settings.log(std::string("limit ") + std::string(route) + " account=" + std::to_string(accountId) + ": " +
                 std::string(limit));
  }
  throw ApiError(error::kBadParameter);
}

}  // namespace updraft::server
