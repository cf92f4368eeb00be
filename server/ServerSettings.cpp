/*
 * Reads the host's clock as whole Unix seconds and tells PostgreSQL URLs from other database
 * settings by prefix.
 */
#include "server/ServerSettings.h"

namespace updraft::server {

std::int64_t systemNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

bool isPostgresUrl(std::string_view database) {
  return database.starts_with("postgresql://") || database.starts_with("postgres://");
}

}  // namespace updraft::server
