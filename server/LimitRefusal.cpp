#include "server/LimitRefusal.h"

#include "server/ApiError.h"

#include <string>

namespace updraft::server {

namespace {
[[noreturn]] void refuse(const ServerSettings& settings, std::string_view route, std::int64_t accountId,
                         std::string_view limit, int code) {
  if (settings.log) {
    settings.log(std::string("limit ") + std::string(route) + " account=" + std::to_string(accountId) + ": " +
                 std::string(limit));
  }
  throw ApiError(code);
}
}  // namespace

void refuseOverLimit(const ServerSettings& settings, std::string_view route, std::int64_t accountId,
                     std::string_view limit) {
  refuse(settings, route, accountId, limit, error::kBadParameter);
}

void refuseForNow(const ServerSettings& settings, std::string_view route, std::int64_t accountId,
                  std::string_view limit) {
  refuse(settings, route, accountId, limit, error::kNotYet);
}

}  // namespace updraft::server
