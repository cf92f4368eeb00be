#include "server/RunCommit.h"

#include "config/Base64.h"
#include "runlog/ShippedPlane.h"
#include "server/ApiError.h"
#include "server/Route.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace updraft::server {

namespace {

// A ticket id is 32 hex digits; anything much longer is not one.
constexpr std::size_t kMostRunIdBytes = 64;

int codeOf(RunTickets::Refusal refusal) {
  switch (refusal) {
    case RunTickets::Refusal::kForeign: return error::kRunTicketForeign;
    case RunTickets::Refusal::kUsed: return error::kRunTicketUsed;
    default: break;  // a lapsed ticket is refused nothing
  }
  return 0;
}

std::string stringField(const nlohmann::json& payload, const char* key) {
  const auto found = payload.find(key);
  return found != payload.end() && found->is_string() ? found->get<std::string>() : std::string();
}

nlohmann::json runStart(Call& call, const RouteContext& context) {
  const auto [id, ticket] = context.tickets.issue(call.tx, call.accountId, call.now);
  if (context.verifier) context.verifier->prepare();
  return {{"run", {{"runId", id}, {"seed", ticket.seed}}}};
}

// The flown log against the claimed one: the same end in every bit, on the same way there.
bool sameRun(const runlog::RunLog& claimed, const runlog::RunLog& replayed) {
  return claimed.ticks == replayed.ticks && claimed.result == replayed.result &&
         claimed.checkpoints == replayed.checkpoints;
}

void logRun(const ServerSettings& settings, const Call& call, const std::string& runId, const std::string& what) {
  if (settings.log) {
    settings.log("run " + runId.substr(0, kMostRunIdBytes) + " account=" + std::to_string(call.accountId) + " " + what);
  }
}

[[noreturn]] void refuseRun(const ServerSettings& settings, const Call& call, const std::string& runId, int code,
                            const std::string& why) {
  logRun(settings, call, runId, "refused with " + std::to_string(code) + ": " + why);
  throw ApiError(code);
}

}  // namespace

RunCheck checkRunCommit(const RouteContext& context, const nlohmann::json& payload, std::int64_t now) {
  RunCheck check;
  check.runId = stringField(payload, "runId");
  const std::string logText = stringField(payload, "log");
  check.carried = !check.runId.empty() || !logText.empty();
  if (!check.carried) return check;
  // Without a verifier nothing can be verified: the commit counts as unverified.
  if (!context.verifier) {
    check.carried = false;
    return check;
  }
  const auto fail = [&](int code, std::string why) {
    check.refusal = code;
    check.detail = std::move(why);
    return check;
  };
  // Only a live ticket is worth a flight; whose it is, is judged with the token, and a lapsed one
  // (its run counts unverified) is found lapsed again there.
  if (check.runId.size() > kMostRunIdBytes) return check;
  if (const auto refusal = context.tickets.check(check.runId, stringField(payload, "commitId"), now);
      refusal != RunTickets::Refusal::kNone) {
    if (RunTickets::lapsed(refusal)) return check;
    return fail(codeOf(refusal), "the ticket cannot serve");
  }
  const auto bytes = Base64::decode(logText);
  if (!bytes) return fail(error::kRunLogUnreadable, "the log is not Base64");
  std::string why;
  auto claimed = runlog::decode(*bytes, &why);
  if (!claimed) return fail(error::kRunLogUnreadable, why);
  check.claimed = std::move(*claimed);
  const auto plane = runlog::shippedPlane(check.claimed.plane.shopId);
  if (!plane || !(*plane == check.claimed.plane))
    return fail(error::kRunMismatch, "the log's plane is not the tables' plane");
  auto flight = context.verifier->fly(*bytes);
  if (!flight.flown) return fail(flight.busy ? error::kNotYet : error::kRunMismatch, flight.problem);
  check.replayed = std::move(flight.replayed);
  return check;
}

std::optional<double> judgeRunCommit(Call& call, const RouteContext& context, double score, std::int64_t gold) {
  if (!call.runCheck || !call.runCheck->carried) return std::nullopt;
  const RunCheck& check = *call.runCheck;
  const auto& settings = context.settings;
  // A busy verifier is the server's fault: "not yet", and the ticket stays good for the commit's
  // next try.
  if (check.refusal == error::kNotYet) refuseRun(settings, call, check.runId, check.refusal, check.detail);
  RunTickets::Refusal refusal = RunTickets::Refusal::kNone;
  const auto ticket = context.tickets.take(call.tx, check.runId, stringField(call.payload, "commitId"), call.accountId,
                                           call.now, refusal);
  if (!ticket && RunTickets::lapsed(refusal)) {
    // The run is not lost for it (a commit retried late, a ticket replaced): it counts as unverified.
    logRun(settings, call, check.runId, "counted unverified: its ticket is unknown, too old or replaced");
    return std::nullopt;
  }
  if (!ticket) refuseRun(settings, call, check.runId, codeOf(refusal), "the ticket cannot serve");
  if (check.refusal) refuseRun(settings, call, check.runId, check.refusal, check.detail);
  const runlog::RunLog& log = check.claimed;
  if (log.seed != ticket->seed)
    refuseRun(settings, call, check.runId, error::kRunMismatch, "the log flew another seed");
  const std::int64_t wall = call.now - ticket->issuedAt + settings.runs.wallSlackSeconds;
  if (log.flightSeconds() > static_cast<double>(wall)) {
    refuseRun(settings, call, check.runId, error::kRunLongerThanWallTime,
              std::to_string(log.flightSeconds()) + " s of flight in " + std::to_string(call.now - ticket->issuedAt) +
                  " s since the ticket");
  }
  if (!sameRun(log, check.replayed))
    refuseRun(settings, call, check.runId, error::kRunMismatch, "the flight ended elsewhere");
  if (score != log.result.score || gold != log.result.stars)
    refuseRun(settings, call, check.runId, error::kRunMismatch, "the claim is not the flight's result");
  return log.flightSeconds();
}

std::vector<Route> runRoutes(const RouteContext& context) {
  return {{"/kwo/run_start", true, false, [context](Call& call) { return runStart(call, context); }}};
}

}  // namespace updraft::server
