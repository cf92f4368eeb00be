// updraft-server: the game server as a command-line program.
#include "server/Backends.h"
#include "server/CommandLine.h"
#include "server/GameServer.h"
#include "engine/log/Log.h"

#include <csignal>
#include <cstdio>
#include <exception>
#include <pthread.h>

using namespace updraft::server;

int main(int argc, char** argv) {
  const auto commandLine = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (const auto* help = std::get_if<HelpRequested>(&commandLine)) {
    std::fputs(help->text.c_str(), stdout);
    return 0;
  }
  if (const auto* error = std::get_if<CommandLineError>(&commandLine)) {
    engine::log::error("updraft-server: %s", error->message.c_str());
    return 2;
  }

  if (const auto* rebuild = std::get_if<RebuildBoards>(&commandLine)) {
    try {
      Backends backends(rebuild->settings, Backends::Opening::RebuildBoards);
      std::int64_t score = 0;
      std::int64_t gold = 0;
      backends.storage().read([&](StorageTransaction& tx) {
        score = tx.boardSize(Board::Score);
        gold = tx.boardSize(Board::Gold);
      });
      std::printf("boards rebuilt: %lld on the score board, %lld on the gold board\n",
                  static_cast<long long>(score), static_cast<long long>(gold));
    } catch (const std::exception& failure) {
      engine::log::error("updraft-server: %s", failure.what());
      return 1;
    }
    return 0;
  }

  // The signals are taken by sigwait below, so every thread started from here blocks them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    auto server = GameServer::start(std::get<ServerSettings>(commandLine));
    std::printf("listening on %s:%d\n", server->host().c_str(), server->port());
    std::fflush(stdout);
    int received = 0;
    sigwait(&stopSignals, &received);
    engine::log::warn("updraft-server: stopping on signal %d", received);
    server->stop();
  } catch (const std::exception& failure) {
    engine::log::error("updraft-server: %s", failure.what());
    return 1;
  }
  return 0;
}
