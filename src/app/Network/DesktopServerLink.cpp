#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "app/Network/EmbeddedServerClock.h"
#include "app/Network/GameServerLink.h"
#include "engine/app/Director.h"
#include "engine/core/Clock.h"
#include "engine/core/Scheduler.h"
#include "engine/log/Log.h"
#include "engine/platform/FileUtils.h"
#include "server/GameServer.h"

namespace {
// The in-process server and the clock it runs on, stopped in that order.
struct OwnServer {
  std::unique_ptr<updraft::server::GameServer> server;
  std::shared_ptr<EmbeddedServerClock> clock;
  unsigned long long keepReach = 0;  // the timer that keeps the clock's reach

  ~OwnServer() {
    server->stop();
    if (auto* director = engine::Director::get()) director->getScheduler().unschedule(keepReach);
    clock->keepReach();
  }
};
}  // namespace

void GameServerLink::openOwnServer() {
  updraft::server::ServerSettings settings;
  settings.host = "127.0.0.1";
  settings.port = 0;
  settings.databasePath = engine::FileUtils::dataDir() + "/server.db";
  // One player: one I/O thread is plenty (a standalone server takes one per core).
  settings.connections.ioThreads = 1;
  // The game's clock: a headless run flies on virtual time, faster than the wall clock, and its
  // commits are judged by the time it flew. It goes on from where earlier launches left it.
  auto clock = std::make_shared<EmbeddedServerClock>(settings.databasePath + ".clock");
  settings.now = [clock] { return clock->now(); };
  // The local server serves the one player on this machine: its boards take every run, and runs
  // flown on its tickets are still flown again by the game's own program, headless, beside this one.
  settings.runs.rankUnverified = true;
  // Its tickets seed runs from the game's clock, as a run without one does, so that a headless
  // session on the fixed clock flies the same courses every time.
  settings.runs.newSeed = [] { return static_cast<std::uint64_t>(engine::Clock::nowWholeSeconds()); };
  const std::string program = (std::filesystem::path(engine::FileUtils::programDir()) / "updraft").string();
  if (::access(program.c_str(), X_OK) == 0) {
    settings.runs.verifierCommand = {program, "--verify-worker", "--res", engine::FileUtils::resourceRoot()};
    // One player's runs: one worker, started with the first commit, is plenty.
    settings.runs.verifierWorkers = 1;
  }
  try {
    auto server = updraft::server::GameServer::start(settings);
    auto own = std::make_shared<OwnServer>();
    own->server = std::move(server);
    own->clock = clock;
    baseUrl_ = "http://" + own->server->host() + ":" + std::to_string(own->server->port());
    engine::log::info("game server embedded on port %d (%s), database %s", own->server->port(), baseUrl_.c_str(),
                      settings.databasePath.c_str());
    own->keepReach = engine::Director::get()->getScheduler().schedule([clock](float) { clock->keepReach(); }, 1);
    ownServer_ = std::move(own);
  } catch (const std::exception& e) {
    // The game still runs, as with no server: every request fails and hides its lock.
    engine::log::info("game server could not start: %s", e.what());
  }
}
