#include "server/ServerLog.h"

#include <nlohmann/json.hpp>

namespace updraft::server {

namespace {
constexpr const char* kLevelNames[] = {"debug", "info", "warn", "error"};
}

void logEvent(const ServerSettings& settings, LogLevel level, std::string_view event, nlohmann::json fields) {
  if (!settings.log || level < settings.logLevel) return;
  nlohmann::json line = nlohmann::json::object();
  line["level"] = kLevelNames[static_cast<int>(level)];
  line["event"] = event;
  for (auto& [key, value] : fields.items()) line[key] = std::move(value);
  // Whatever a client sent is kept as text; bytes that are not UTF-8 are replaced.
  settings.log(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace updraft::server
