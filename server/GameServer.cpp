#include "server/GameServer.h"

#include "server/Api.h"
#include "server/GameTables.h"
#include "server/SqliteStorage.h"

#include <httplib.h>

#include <stdexcept>
#include <chrono>
#include <thread>

namespace updraft::server {

namespace {

constexpr const char* kAnyPath = R"(/.*)";

}  // namespace

struct GameServer::Running {
  explicit Running(const ServerSettings& config)
      : settings(config),
        storage(std::make_unique<SqliteStorage>(config.databasePath)),
        api(*storage, settings, tables) {}

  void serve() {
    http.set_tcp_nodelay(true);
    // A client that keeps its connection alive is not cut off every five requests.
    http.set_keep_alive_max_count(1000);
    http.set_payload_max_length(settings.limits.maxBodyBytes);
    http.Post(kAnyPath, [this](const httplib::Request& request, httplib::Response& response,
                               const httplib::ContentReader& reader) {
      post(request, response, reader);
    });
    const auto refuse = [this](const httplib::Request& request, httplib::Response& response) {
      response.status = api.hasRoute(request.path) ? 405 : 404;
      logRefusal(request, response.status);
    };
    http.Get(kAnyPath, refuse);
    http.Put(kAnyPath, refuse);
    http.Patch(kAnyPath, refuse);
    http.Delete(kAnyPath, refuse);
    http.Options(kAnyPath, refuse);
  }

  void post(const httplib::Request& request, httplib::Response& response,
            const httplib::ContentReader& reader) {
    const std::size_t limit = settings.limits.maxBodyBytes;
    std::string body;
    bool tooLarge = false;
    const bool complete = reader([&](const char* data, std::size_t length) {
      if (body.size() + length > limit) {
        tooLarge = true;
        return false;
      }
      body.append(data, length);
      return true;
    });
    if (!complete) {
      response.status = tooLarge || response.status == 413 ? 413 : 400;
      logRefusal(request, response.status);
      return;
    }
    auto answer = api.answer(request.path, request.get_header_value("token"), body, request.remote_addr);
    if (!answer) {
      response.status = 404;
      logRefusal(request, response.status);
      return;
    }
    response.status = 200;
    response.set_content(std::move(*answer), "text/plain");
  }

  void logRefusal(const httplib::Request& request, int status) const {
    if (!settings.log) return;
    settings.log(request.method + " " + request.path.substr(0, 64) + " refused: HTTP " + std::to_string(status));
  }

  ServerSettings settings;
  std::unique_ptr<SqliteStorage> storage;
  GameTables tables;
  Api api;
  httplib::Server http;
  std::thread thread;
  int port = 0;
};

std::unique_ptr<GameServer> GameServer::start(const ServerSettings& settings) {
  auto running = std::make_unique<Running>(settings);
  running->serve();
  running->port = settings.port == 0 ? running->http.bind_to_any_port(settings.host)
                                     : (running->http.bind_to_port(settings.host, settings.port)
                                            ? settings.port
                                            : -1);
  if (running->port <= 0) {
    throw std::runtime_error("cannot listen on " + settings.host + ":" + std::to_string(settings.port));
  }
  running->thread = std::thread([server = running.get()] { server->http.listen_after_bind(); });
  // stop() only takes effect once the accept loop runs: wait for it, so a server stopped right
  // after it started cannot be left listening with a thread nobody can join.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!running->http.is_running() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return std::unique_ptr<GameServer>(new GameServer(std::move(running)));
}

GameServer::GameServer(std::unique_ptr<Running> running) : running_(std::move(running)) {}

GameServer::~GameServer() { stop(); }

const std::string& GameServer::host() const { return running_->settings.host; }

int GameServer::port() const { return running_->port; }

void GameServer::stop() {
  if (!running_ || !running_->thread.joinable()) return;
  running_->http.stop();
  running_->thread.join();
  running_->storage.reset();
}

}  // namespace updraft::server
