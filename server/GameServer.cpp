#include "server/GameServer.h"

#include "server/Api.h"
#include "server/Backends.h"
#include "server/GameTables.h"
#include "server/HttpServer.h"
#include "server/Metrics.h"
#include "server/Moderation.h"
#include "server/ServerLog.h"
#include "server/WebFiles.h"

#include <openssl/crypto.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <optional>

namespace updraft::server {

namespace {

ServerSettings withMetrics(ServerSettings settings) {
  if (!settings.metrics) settings.metrics = std::make_shared<Metrics>();
  return settings;
}

}  // namespace

struct GameServer::Running {
  explicit Running(const ServerSettings& config)
      : settings(withMetrics(config)),
        backends(std::make_unique<Backends>(settings)),
        api(backends->storage(), settings, tables, backends->paces()),
        web(settings.webDir.empty() ? nullptr : std::make_unique<WebFiles>(settings.webDir)),
        http(std::make_unique<HttpServer>(
            HttpOptions{settings.host, settings.port, settings.limits.maxBodyBytes, settings.connections, settings.log,
                        settings.metrics.get()},
            [this](const HttpRequest& request) { return answer(request); },
            [this](const HttpRequest& request) { return api.writes(request.path); })) {
    if (settings.adminPort >= 0) {
      moderation = std::make_unique<Moderation>(backends->storage());
      ConnectionLimits adminLimits;
      adminLimits.ioThreads = 1;
      adminLimits.handlerThreads = 2;
      admin = std::make_unique<HttpServer>(
          HttpOptions{settings.adminHost, settings.adminPort, 1024, adminLimits, settings.log, nullptr},
          [this](const HttpRequest& request) { return answerAdmin(request); },
          [](const HttpRequest& request) { return request.path != "/health/live"; });
    }
  }

  // Only POST reaches the game's routes; the web edition's files answer GET and HEAD; everything
  // else is an HTTP error without a body.
  HttpAnswer answer(const HttpRequest& request) {
    if (web && !api.hasRoute(request.path) && (request.method == "GET" || request.method == "HEAD"))
      if (auto file = web->answer(request)) return std::move(*file);
    if (request.method != "POST") return refuse(request, api.hasRoute(request.path) ? 405 : 404);
    if (request.bodyTooLarge) return refuse(request, 413);
    auto envelope = api.answer(request.path, request.token, request.body, request.peer);
    if (!envelope) return refuse(request, 404);
    return HttpAnswer{200, std::move(*envelope)};
  }

  HttpAnswer refuse(const HttpRequest& request, int status) const {
    static constexpr std::pair<int, const char*> kCauses[] = {
        {404, "no such route"}, {405, "not POST"}, {413, "body too large"}};
    const char* cause = "refused";
    for (const auto& [code, name] : kCauses) {
      if (code == status) cause = name;
    }
    settings.metrics->countHttpRefusal(status, cause);
    logEvent(settings, LogLevel::Info, "refused",
             {{"method", request.method.substr(0, 16)}, {"path", request.path.substr(0, 64)}, {"status", status}});
    return HttpAnswer{status, {}};
  }

  // The operator's address: liveness, readiness (storage and boards answer, and the server is
  // not stopping) and the metrics.
  HttpAnswer answerAdmin(const HttpRequest& request) {
    if (request.path == "/admin") return moderate(request);
    if (request.method != "GET") return {405, {}};
    if (request.path == "/health/live") return {200, "live\n"};
    if (request.path == "/health/ready") {
      if (stopping) return {503, "stopping\n"};
      // Boards being filled (after Redis lost them, or at the start of a lone instance) are
      // being filled for every instance alike, and everything but the ranks works meanwhile:
      // an instance taken out for it would only stop the logins too.
      bool filling = false;
      if (boardSizes(&filling)) return {200, "ready\n"};
      if (filling) return {200, "ready; boards being filled\n"};
      return {503, "storage or boards do not answer\n"};
    }
    if (request.path == "/metrics") {
      std::vector<Metrics::Gauge> gauges;
      bool filling = false;
      const auto sizes = boardSizes(&filling);
      if (sizes) {
        gauges.push_back(
            {"updraft_board_entries", "Players on a board.", "board=\"score\"", static_cast<double>(sizes->first)});
        gauges.push_back(
            {"updraft_board_entries", "Players on a board.", "board=\"gold\"", static_cast<double>(sizes->second)});
      }
      gauges.push_back({"updraft_boards_filling", "1 while the boards are being filled from the database.", "",
                        filling ? 1.0 : 0.0});
      gauges.push_back(
          {"updraft_ready", "1 when the storage and the boards answer.", "", sizes || filling ? 1.0 : 0.0});
      const auto pools = backends->poolGauges();
      gauges.insert(gauges.end(), pools.begin(), pools.end());
      return {200, settings.metrics->text(gauges)};
    }
    return {404, {}};
  }

  // A moderation command: the JSON array of its words, from a sender that knows the secret.
  HttpAnswer moderate(const HttpRequest& request) {
    if (settings.adminToken.empty()) return {404, "moderation is off: start the server with --admin-token-file\n"};
    if (request.method != "POST") return {405, {}};
    if (request.token.size() != settings.adminToken.size() ||
        CRYPTO_memcmp(request.token.data(), settings.adminToken.data(), request.token.size()) != 0) {
      logEvent(settings, LogLevel::Warn, "moderation refused", {{"peer", request.peer}});
      return {403, "wrong admin token\n"};
    }
    const auto words = nlohmann::json::parse(request.body, nullptr, false);
    if (!words.is_array() ||
        !std::all_of(words.begin(), words.end(), [](const auto& word) { return word.is_string(); })) {
      return {400, "the body must be a JSON array of the command's words\n"};
    }
    const auto command = words.get<std::vector<std::string>>();
    try {
      std::string answer = moderation->run(command);
      logEvent(settings, LogLevel::Warn, "moderation", {{"command", command}, {"peer", request.peer}});
      return {200, std::move(answer)};
    } catch (const ModerationError& refusal) {
      return {400, std::string(refusal.what()) + "\n"};
    }
  }

  // Asks the database (an account read) and the boards (their sizes); nothing when either fails,
  // and then `filling` says whether it was the boards, being filled from the database.
  std::optional<std::pair<std::int64_t, std::int64_t>> boardSizes(bool* filling = nullptr) {
    try {
      std::pair<std::int64_t, std::int64_t> sizes;
      backends->storage().read([&](StorageTransaction& tx) {
        tx.account(0);
        sizes = {tx.boardSize(Board::Score), tx.boardSize(Board::Gold)};
      });
      return sizes;
    } catch (const BoardsFilling&) {
      if (filling) *filling = true;
      return std::nullopt;
    } catch (const std::exception& failure) {
      logEvent(settings, LogLevel::Warn, "not ready", {{"error", failure.what()}});
      return std::nullopt;
    }
  }

  ServerSettings settings;
  std::unique_ptr<Backends> backends;
  GameTables tables;
  Api api;
  std::unique_ptr<WebFiles> web;  // read whole before the first request can come
  std::unique_ptr<HttpServer> http;
  std::unique_ptr<HttpServer> admin;
  std::unique_ptr<Moderation> moderation;
  std::atomic<bool> stopping = false;
};

std::unique_ptr<GameServer> GameServer::start(const ServerSettings& settings) {
  return std::unique_ptr<GameServer>(new GameServer(std::make_unique<Running>(settings)));
}

GameServer::GameServer(std::unique_ptr<Running> running) : running_(std::move(running)) {}

GameServer::~GameServer() { stop(); }

// Still usable after stop, which releases the backends but keeps the rest of Running.
const std::string& GameServer::host() const { return running_->settings.host; }

int GameServer::port() const { return running_->http->port(); }

int GameServer::adminPort() const { return running_->admin ? running_->admin->port() : -1; }

void GameServer::stop() {
  if (!running_ || !running_->backends) return;
  // Not ready from now on, while the requests under way finish.
  running_->stopping = true;
  running_->http->stop();
  if (running_->admin) running_->admin->stop();
  running_->backends.reset();
}

}  // namespace updraft::server
