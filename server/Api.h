#pragma once

#include "server/GameTables.h"
#include "server/Route.h"
#include "server/RunTickets.h"
#include "server/RunVerifier.h"
#include "server/ServerSettings.h"
#include "server/Storage.h"
#include "server/Throttles.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace updraft::server {

// The game's protocol without the HTTP around it: a route, the "token" header and the Base64
// body in; the Base64 answer out. Each request runs in one storage transaction.
class Api {
 public:
  Api(Storage& storage, const ServerSettings& settings, const GameTables& tables,
      const Throttles::MakePace& paces = Throttles::inMemory());

  bool hasRoute(std::string_view path) const;
  // True for routes whose answer waits for a write to be durable.
  bool writes(std::string_view path) const;
  // Absent when no route has this path. `peer` is the source address.
  std::optional<std::string> answer(std::string_view path, std::string_view token, std::string_view body,
                                    std::string_view peer);

 private:
  struct Outcome {
    int code = 0;
    std::int64_t accountId = 0;
  };
  static std::string envelope(int code, nlohmann::json&& data);
  void keepRefusal(std::int64_t accountId, const std::string& commitId, int code);
  // Counts the request, and logs it when the request log is on.
  void record(const std::string& path, const Outcome& outcome, double milliseconds) const;

  Storage& storage_;
  const ServerSettings& settings_;
  Throttles throttles_;
  RunTickets tickets_;
  std::unique_ptr<RunVerifier> verifier_;
  std::unordered_map<std::string, Route> routes_;
};

}  // namespace updraft::server
