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
  auto payload = nlohmann::json::parse(*text, nullptr, false);
  if (payload.is_discarded()) return std::nullopt;
  return payload;
}

std::int64_t sessionAccount(StorageTransaction& tx, const std::string& tokenHash, std::int64_t now) {
  if (tokenHash.empty()) throw ApiError(error::kTokenMissing);
  const auto session = tx.session(tokenHash);
  if (!session) throw ApiError(error::kTokenUnknown);
  if (session->expiresAt <= now) throw ApiError(error::kTokenExpired);
  return session->accountId;
}

std::string envelope(int code, nlohmann::json&& data) {
  // Built by moving the blocks in: an initializer list would copy them.
  nlohmann::json answer = nlohmann::json::object();
  answer["code"] = code;
  answer["data"] = std::move(data);
  return Base64::encode(answer.dump());
}

}  // namespace

// One request on its way, from its arrival to its answer. What can be made outside the
// transaction is made before it (the payload, the token's digest, a new token, a run's flight),
// and the answer's text after it, so the write thread does only what must be done in order.
struct Api::Pending {
  Pending(const Route& path, std::string_view token, std::string_view body, std::string_view from, Reply answer)
      : route(path),
        tokenHash(token.empty() ? std::string() : tokenDigest(token)),
        payload(readPayload(body)),
        fits(payload && (payload->is_object() || (!route.takesPayload && payload->is_null()))),
        peer(from),
        reply(std::move(answer)) {
    if (route.issuesToken) issuedToken = issueToken();
  }

  const Route& route;
  const std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  const std::string tokenHash;  // empty when no token came
  // Decoded outside the transaction, but judged after the token so a caller without one learns that first.
  const std::optional<nlohmann::json> payload;
  const bool fits;
  const std::string peer;
  const Reply reply;
  IssuedToken issuedToken;
  // A run is flown again before the transaction, so the flight holds up no batch of writes.
  RunCheck runCheck;
  std::optional<std::string> commitId;
  int code = 0;
  std::int64_t accountId = 0;
  nlohmann::json data;
  Route::Blocks later;  // makes `data` where the answer is sent
};

Api::Api(Storage& storage, const ServerSettings& settings, const GameTables& tables, const Throttles::MakePace& paces,
         Offload offload)
    : storage_(storage),
      settings_(settings),
      throttles_(settings.limits, paces),
      tickets_(storage, settings.runs.ticketLifetimeSeconds, settings.runs.newSeed),
      offload_(std::move(offload)) {
  const auto& runs = settings.runs;
  if (!runs.verifierCommand.empty()) {
    const int workers = runs.verifierWorkers > 0 ? runs.verifierWorkers
                                                 : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    verifier_ =
        std::make_unique<WorkerPoolVerifier>(runs.verifierCommand, workers, runs.flightTimeout, runs.queueTimeout);
  }
  const RouteContext context{settings, tables, throttles_, tickets_, verifier_.get()};
  for (auto&& group :
       {accountRoutes(context), shopRoutes(context), boardRoutes(context), signInRoutes(context), runRoutes(context)}) {
    for (const auto& route : group) routes_.emplace(route.path, route);
  }
}

bool Api::hasRoute(std::string_view path) const { return routes_.count(std::string(path)) > 0; }

Api::~Api() = default;

bool Api::mayBlock(std::string_view path) const {
  const auto found = routes_.find(std::string(path));
  if (found == routes_.end()) return false;
  return !found->second.readsOnly && storage_.submitWaits();
}

bool Api::answer(std::string_view path, std::string_view token, std::string_view body, std::string_view peer,
                 Reply reply) {
  const auto found = routes_.find(std::string(path));
  if (found == routes_.end()) return false;
  const Route& route = found->second;
  auto request = std::make_shared<Pending>(route, token, body, peer, std::move(reply));
  // A thread that waits for writes may wait for a flight too.
  if (offload_ && !storage_.submitWaits() && request->fits && route.checkFlies && route.checkFlies(*request->payload)) {
    offload_([this, request] {
      // Nothing above this task would catch what it throws.
      try {
        proceed(request);
      } catch (...) {
        finish(request, std::current_exception());
      }
    });
  } else {
    proceed(request);
  }
  return true;
}

void Api::proceed(const std::shared_ptr<Pending>& request) {
  const Route& route = request->route;
  if (route.checkRun && request->fits) request->runCheck = route.checkRun(*request->payload, settings_.now());
  auto work = [this, request](StorageTransaction& tx) { run(*request, tx); };
  if (route.readsOnly) {
    std::exception_ptr failure;
    try {
      storage_.read(work);
    } catch (...) {
      failure = std::current_exception();
    }
    finish(request, failure);
  } else {
    storage_.submit(std::move(work), [this, request](std::exception_ptr failure) { finish(request, failure); });
  }
}

void Api::run(Pending& request, StorageTransaction& tx) {
  const Route& route = request.route;
  const std::int64_t now = settings_.now();
  if (route.needsToken) request.accountId = sessionAccount(tx, request.tokenHash, now);
  if (!request.fits) throw ApiError(error::kBadParameter);
  Call call{tx, *request.payload, request.accountId, now, request.peer, &request.runCheck, &request.issuedToken};
  if (route.repeatAnswer) {
    request.commitId = AppliedOnce::idOf(*request.payload);
    if (request.commitId) {
      if (auto repeated = AppliedOnce::repeat(route, call, *request.commitId)) {
        request.data = std::move(*repeated);
        return;
      }
    }
  }
  if (route.answerLater) {
    request.later = route.answerLater(call);
  } else {
    request.data = route.answer(call);
  }
  if (request.commitId) AppliedOnce::recordApplied(call, *request.commitId);
  if (!route.needsToken && request.data.contains("account")) request.accountId = request.data["account"];
}

void Api::finish(const std::shared_ptr<Pending>& request, std::exception_ptr failure) {
  if (!failure) return send(request);
  try {
    std::rethrow_exception(failure);
  } catch (const ApiError& refusal) {
    request->code = refusal.code();
    if (request->commitId) return keepRefusal(request);
  } catch (const BoardsFilling&) {
    request->code = error::kNotYet;
  } catch (const std::exception& problem) {
    request->code = error::kInternal;
    logEvent(settings_, LogLevel::Error, "internal error", {{"route", request->route.path}, {"error", problem.what()}});
  } catch (...) {
    request->code = error::kInternal;
    logEvent(settings_, LogLevel::Error, "internal error", {{"route", request->route.path}});
  }
  send(request);
}

void Api::keepRefusal(const std::shared_ptr<Pending>& request) {
  auto keep = AppliedOnce::keepingRefusal(request->accountId, *request->commitId, request->code);
  if (!keep) return send(request);
  storage_.submit(std::move(keep), [this, request](std::exception_ptr failure) {
    if (failure) {
      // Unkept, a repeat is judged afresh: by the same rules, so most likely refused again.
      try {
        std::rethrow_exception(failure);
      } catch (const std::exception& problem) {
        logEvent(settings_, LogLevel::Warn, "refusal of a commit not kept", {{"error", problem.what()}});
      } catch (...) {
        logEvent(settings_, LogLevel::Warn, "refusal of a commit not kept", {});
      }
    }
    send(request);
  });
}

void Api::send(const std::shared_ptr<Pending>& request) {
  const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - request->started;
  record(*request, elapsed.count());
  request->reply([request] {
    if (request->code != 0) return envelope(request->code, nlohmann::json::object());
    return envelope(0, request->later ? request->later() : std::move(request->data));
  });
}

void Api::record(const Pending& request, double milliseconds) const {
  const auto& path = request.route.path;
  if (settings_.metrics) settings_.metrics->countRequest(path, request.code, milliseconds / 1000);
  if (!settings_.requestLog) return;
  logEvent(settings_, LogLevel::Info, "request",
           {{"route", path}, {"code", request.code}, {"account", request.accountId}, {"ms", milliseconds}});
}

}  // namespace updraft::server
