#include "server/GameServer.h"

#include "server/Api.h"
#include "server/GameTables.h"
#include "server/HttpServer.h"
#include "server/Backends.h"

namespace updraft::server {

struct GameServer::Running {
  explicit Running(const ServerSettings& config)
      : settings(config),
        backends(std::make_unique<Backends>(config)),
        api(backends->storage(), settings, tables, backends->paces()),
        http(std::make_unique<HttpServer>(
            HttpOptions{settings.host, settings.port, settings.limits.maxBodyBytes,
                        settings.connections, settings.log},
            [this](const HttpRequest& request) { return answer(request); },
            [this](const HttpRequest& request) { return api.writes(request.path); })) {}

  // Only POST reaches the game's routes; everything else is an HTTP error without a body.
  HttpAnswer answer(const HttpRequest& request) {
    if (request.method != "POST") return refuse(request, api.hasRoute(request.path) ? 405 : 404);
    if (request.bodyTooLarge) return refuse(request, 413);
    auto envelope = api.answer(request.path, request.token, request.body, request.peer);
    if (!envelope) return refuse(request, 404);
    return HttpAnswer{200, std::move(*envelope)};
  }

  HttpAnswer refuse(const HttpRequest& request, int status) const {
    if (settings.log) {
      settings.log(request.method + " " + request.path.substr(0, 64) + " refused: HTTP " +
                   std::to_string(status));
    }
    return HttpAnswer{status, {}};
  }

  ServerSettings settings;
  std::unique_ptr<Backends> backends;
  GameTables tables;
  Api api;
  std::unique_ptr<HttpServer> http;
};

std::unique_ptr<GameServer> GameServer::start(const ServerSettings& settings) {
  return std::unique_ptr<GameServer>(new GameServer(std::make_unique<Running>(settings)));
}

GameServer::GameServer(std::unique_ptr<Running> running) : running_(std::move(running)) {}

GameServer::~GameServer() { stop(); }

const std::string& GameServer::host() const { return running_->settings.host; }

int GameServer::port() const { return running_->http->port(); }

void GameServer::stop() {
  if (!running_ || !running_->backends) return;
  running_->http->stop();
  running_->backends.reset();
}

}  // namespace updraft::server
