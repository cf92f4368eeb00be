/*
 * Takes a request from its encoded body to its encoded answer. The constructor gathers the routes
 * into one table by path; answering looks the route up, decodes the payload, and runs the token
 * check, the repeat check and the route's own work inside one storage call. Refusals and failures
 * leave that work as exceptions and are turned into codes here. Every request with a known route
 * that gets past decoding and the run check is then recorded and wrapped in the same envelope.
 */
#include "server/Api.h"

#include "config/Base64.h"
#include "server/ApiError.h"
#include "server/AppliedOnce.h"
#include "server/Metrics.h"
#include "server/ServerLog.h"
#include "server/Tokens.h"
#include "server/WorkerPoolVerifier.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <exception>
#include <thread>

namespace updraft::server {

namespace {

// The payload as sent: Base64 of JSON text. Absent when either layer is broken.
std::optional<nlohmann::json> readPayload(std::string_view body) {
  const auto text = Base64::decode(body);
  if (!text) return std::nullopt;
  // The last argument turns parse exceptions off; broken text gives a discarded value instead. The
  // JSON text "null" is valid and comes through as a null payload.
  auto payload = nlohmann::json::parse(*text, nullptr, false);
  if (payload.is_discarded()) return std::nullopt;
  return payload;
}

// Finds the session by the token's digest, not the token itself, and throws a different code for a
// missing, unknown or expired one. The expiry second already counts as expired: with expiresAt
// 1000, a request at 999 passes and one at 1000 is refused.
std::int64_t sessionAccount(StorageTransaction& tx, std::string_view token, std::int64_t now) {
  if (token.empty()) throw ApiError(error::kTokenMissing);
  const auto session = tx.session(tokenDigest(token));
  if (!session) throw ApiError(error::kTokenUnknown);
  if (session->expiresAt <= now) throw ApiError(error::kTokenExpired);
  return session->accountId;
}

}  // namespace

Api::Api(Storage& storage, const ServerSettings& settings, const GameTables& tables, const Throttles::MakePace& paces)
    : storage_(storage),
      settings_(settings),
      throttles_(settings.limits, paces),
      tickets_(storage, settings.runs.ticketLifetimeSeconds, settings.runs.newSeed) {
  const auto& runs = settings.runs;
  if (!runs.verifierCommand.empty()) {
    // Zero or less means one worker per hardware thread; the library may report 0 when it cannot
    // tell, hence the floor of 1.
    const int workers = runs.verifierWorkers > 0 ? runs.verifierWorkers
                                                 : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    verifier_ =
        std::make_unique<WorkerPoolVerifier>(runs.verifierCommand, workers, runs.flightTimeout, runs.queueTimeout);
  }
  // Made after the verifier, because it takes the bare pointer; that pointer is null when no
  // verifier command is set.
  const RouteContext context{settings, tables, throttles_, tickets_, verifier_.get()};
  for (auto&& group :
       {accountRoutes(context), shopRoutes(context), boardRoutes(context), signInRoutes(context), runRoutes(context)}) {
    // If two routes share a path, emplace keeps the first and ignores the later one.
    for (const auto& route : group) routes_.emplace(route.path, route);
  }
}

bool Api::hasRoute(std::string_view path) const { return routes_.count(std::string(path)) > 0; }

// An unknown path counts as not writing.
bool Api::writes(std::string_view path) const {
  const auto found = routes_.find(std::string(path));
  return found != routes_.end() && !found->second.readsOnly;
}

std::optional<std::string> Api::answer(std::string_view path, std::string_view token, std::string_view body,
                                       std::string_view peer) {
  const auto found = routes_.find(std::string(path));
  if (found == routes_.end()) return std::nullopt;
  const Route& route = found->second;
  const auto started = std::chrono::steady_clock::now();

  // Decoded outside the transaction, but judged after the token so a caller without one learns that first.
  const auto payload = readPayload(body);
  // A payload must be an object, except that a route taking none also accepts null. Text that
  // could not be decoded never fits, so the payload is dereferenced only once this holds.
  const bool fits = payload && (payload->is_object() || (!route.takesPayload && payload->is_null()));
  Outcome outcome;
  nlohmann::json data;
  // A run is flown again before the transaction, so the flight holds up no batch of writes.
  RunCheck runCheck;
  if (route.checkRun && fits) runCheck = route.checkRun(*payload, settings_.now());
  // Kept outside the work so the handlers below can still see it after a throw.
  std::optional<std::string> commitId;
  try {
    const auto work = [&](StorageTransaction& tx) {
      const std::int64_t now = settings_.now();
      if (route.needsToken) outcome.accountId = sessionAccount(tx, token, now);
      if (!fits) throw ApiError(error::kBadParameter);
      Call call{tx, *payload, outcome.accountId, now, std::string(peer), &runCheck};
      if (route.repeatAnswer) {
        commitId = AppliedOnce::idOf(*payload);
        if (commitId) {
          // A commit applied before gets its answer from here and the route's own work is skipped;
          // one refused before leaves by an exception carrying the old code.
          if (auto repeated = AppliedOnce::repeat(route, call, *commitId)) {
            data = std::move(*repeated);
            return;
          }
        }
      }
      data = route.answer(call);
      // Recorded in the same transaction as the change, so the two are stored together or not at
      // all.
      if (commitId) AppliedOnce::recordApplied(call, *commitId);
      // A route without a token, such as login, learns the account only from its answer; it is
      // picked up here for the request record.
      if (!route.needsToken && data.contains("account")) outcome.accountId = data["account"];
    };
    if (route.readsOnly) {
      storage_.read(work);
    } else {
      storage_.transact(work);
    }
  } catch (const ApiError& refusal) {
    outcome.code = refusal.code();
    // The throw ended the transaction, so the refusal needs a write of its own. There is no id yet
    // when the token or the payload's shape was refused.
    if (commitId) keepRefusal(outcome.accountId, *commitId, outcome.code);
  } catch (const BoardsFilling&) {
    outcome.code = error::kNotYet;
  } catch (const std::exception& failure) {
    // The reason goes to the log only; the caller gets just the code.
    outcome.code = error::kInternal;
    logEvent(settings_, LogLevel::Error, "internal error", {{"route", route.path}, {"error", failure.what()}});
  }

  const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - started;
  record(route.path, outcome, elapsed.count());
  // The work may have filled the data before storing failed, so any non-zero code empties it.
  if (outcome.code != 0) data = nlohmann::json::object();
  return envelope(outcome.code, std::move(data));
}

// Failures stop here, so the caller still receives the original refusal.
void Api::keepRefusal(std::int64_t accountId, const std::string& commitId, int code) {
  try {
    AppliedOnce::recordRefusal(storage_, accountId, commitId, code);
  } catch (const std::exception& failure) {
    // Unkept, a repeat is judged afresh: by the same rules, so most likely refused again.
    logEvent(settings_, LogLevel::Warn, "refusal of a commit not kept", {{"error", failure.what()}});
  }
}

std::string Api::envelope(int code, nlohmann::json&& data) {
  // Built by moving the blocks in: an initializer list would copy them.
  nlohmann::json answer = nlohmann::json::object();
  answer["code"] = code;
  answer["data"] = std::move(data);
  return Base64::encode(answer.dump());
}

void Api::record(const std::string& path, const Outcome& outcome, double milliseconds) const {
  // Metrics take seconds while the log below keeps milliseconds: 250 ms is counted as 0.25.
  if (settings_.metrics) settings_.metrics->countRequest(path, outcome.code, milliseconds / 1000);
  if (!settings_.requestLog) return;
  logEvent(settings_, LogLevel::Info, "request",
           {{"route", path}, {"code", outcome.code}, {"account", outcome.accountId}, {"ms", milliseconds}});
}

}  // namespace updraft::server
