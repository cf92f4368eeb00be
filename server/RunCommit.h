#pragma once

#include "server/Route.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>

namespace updraft::server {

// Verified runs on "/kwo/game_over". Before the commit's transaction: flies the log the commit
// carries again (when its ticket is live), so the flight holds up no batch of writes.
RunCheck checkRunCommit(const RouteContext& context, const nlohmann::json& payload, std::int64_t now);
// Whether checkRunCommit may fly this payload's log (and so take a while): a commit without a
// log, or a server without a verifier, flies nothing.
bool mayFlyRunCommit(const RouteContext& context, const nlohmann::json& payload);
// Inside it: the flight seconds of a verified run (the ticket is the account's, unused and not
// too old, the log flew its seed within the wall time since the ticket and ended exactly as
// claimed); nothing for a commit without a run, which counts as unverified. Refuses, with the run's own codes and
// a log line naming the run, a commit whose run does not count; its ticket is used up.
std::optional<double> judgeRunCommit(Call& call, const RouteContext& context, double score, std::int64_t gold);

}  // namespace updraft::server
