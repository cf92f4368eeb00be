#include <stdexcept>

#include "app/Network/GameServerLink.h"
#include "engine/core/Clock.h"
#include "engine/log/Log.h"
#include "engine/platform/FileUtils.h"
#include "server/GameServer.h"

void GameServerLink::openOwnServer() {
  updraft::server::ServerSettings settings;
  settings.host = "127.0.0.1";
  settings.port = 0;
  settings.databasePath = engine::FileUtils::dataDir() + "/server.db";
  // The game's clock: a headless run flies on virtual time, faster than the wall clock, and its
  // commits are judged by the time it flew.
  settings.now = [] { return static_cast<std::int64_t>(engine::Clock::nowWholeSeconds()); };
  try {
    server_ = std::shared_ptr<updraft::server::GameServer>(updraft::server::GameServer::start(settings).release(),
                                                           [](updraft::server::GameServer* s) {
                                                             s->stop();
                                                             delete s;
                                                           });
    baseUrl_ = "http://" + server_->host() + ":" + std::to_string(server_->port());
    engine::log::info("game server embedded on port %d (%s), database %s", server_->port(),
                      baseUrl_.c_str(), settings.databasePath.c_str());
  } catch (const std::exception& e) {
    // The game still runs, as with no server: every request fails and hides its lock.
    engine::log::info("game server could not start: %s", e.what());
  }
}
