/*
 * Turns a request that went over a limit into a count, a log line and a thrown ApiError. Callers
 * pass the limit in words that may hold figures; the log keeps those words, while the metrics get
 * a fixed name, so changing figures don't create new series.
 */
#include "server/LimitRefusal.h"

#include "server/ApiError.h"
#include "server/Metrics.h"
#include "server/ServerLog.h"

#include <nlohmann/json.hpp>

#include <string>

namespace updraft::server {

namespace {

// The limit's name for the metrics, from the words of its refusal (which carry figures).
std::string_view limitName(std::string_view limit) {
  static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
      {"commits too fast", "commit pace"},      {"logins too fast", "login pace"},
      {"too many", "new accounts per address"}, {"old device id unknown", "old device id unknown"},
      {"achievement", "achievement rewards"},   {"beyond what a score", "stars ceiling"},
      {"of flight", "flight budget"},           {"banned", "banned"}};
  // The first entry whose words occur anywhere in the text wins, so order matters: "too many" is
  // tried before "banned". Text that matches nothing counts as "other".
  for (const auto& [words, name] : kNames) {
    if (limit.find(words) != std::string_view::npos) return name;
  }
  return "other";
}

}  // namespace

void refuseOverLimit(const ServerSettings& settings, std::string_view route, std::int64_t accountId,
                     std::string_view limit, int code) {
  if (settings.metrics) settings.metrics->countLimitRefusal(route, limitName(limit));
  logEvent(settings, LogLevel::Warn, "limit", {{"route", route}, {"account", accountId}, {"limit", limit}});
  throw ApiError(code);
}

void refuseForNow(const ServerSettings& settings, std::string_view route, std::int64_t accountId,
                  std::string_view limit) {
  refuseOverLimit(settings, route, accountId, limit, error::kNotYet);
}

}  // namespace updraft::server
