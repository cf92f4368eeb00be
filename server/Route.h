#pragma once

#include "server/GameTables.h"
#include "server/RunCheck.h"
#include "server/RunTickets.h"
#include "server/RunVerifier.h"
#include "server/ServerSettings.h"
#include "server/Storage.h"
#include "server/Throttles.h"
#include "server/Tokens.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace updraft::server {

// One request being answered, inside its transaction.
struct Call {
  StorageTransaction& tx;
  const nlohmann::json& payload;  // an object, or null on routes that take none
  std::int64_t accountId = 0;     // the token's account; 0 on "/login"
  std::int64_t now = 0;
  std::string peer;                          // the source address of the request
  const RunCheck* runCheck = nullptr;        // on routes that check runs
  const IssuedToken* issuedToken = nullptr;  // on routes that issue one
};

struct Route {
  std::string path;
  bool needsToken = true;
  bool takesPayload = true;
  // Returns the answer's data blocks; throws ApiError to answer a code instead.
  std::function<nlohmann::json(Call&)> answer = nullptr;
  // Runs on a read snapshot beside the writes instead of in a write batch.
  bool readsOnly = false;
  // Runs first, outside any transaction, for work too slow for one: flying a run again. When
  // `checkFlies` says it may fly the payload, it runs on a thread that may wait.
  std::function<RunCheck(const nlohmann::json& payload, std::int64_t now)> checkRun = nullptr;
  // Set on routes that credit the player: a payload may carry a "commitId", applied at most once
  // per account (AppliedOnce). A repeat is answered with the first answer's code, and on code 0
  // with these blocks, changing nothing.
  std::function<nlohmann::json(Call&)> repeatAnswer = nullptr;
  // Gets a new login token, made with its digest before the transaction.
  bool issuesToken = false;
  std::function<bool(const nlohmann::json& payload)> checkFlies = nullptr;
  // The blocks made later, outside the transaction and off the write thread, from what the
  // route read in it.
  using Blocks = std::function<nlohmann::json()>;
  // In place of `answer`, for routes whose blocks cost more to build than to read.
  std::function<Blocks(Call&)> answerLater = nullptr;
};

struct RouteContext {
  const ServerSettings& settings;
  const GameTables& tables;
  Throttles& throttles;
  RunTickets& tickets;
  RunVerifier* verifier;  // null: no commit is verified
};

std::vector<Route> accountRoutes(const RouteContext& context);
std::vector<Route> shopRoutes(const RouteContext& context);
std::vector<Route> boardRoutes(const RouteContext& context);
std::vector<Route> signInRoutes(const RouteContext& context);
std::vector<Route> runRoutes(const RouteContext& context);

}  // namespace updraft::server
