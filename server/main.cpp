// updraft-server: the game server as a command-line program.
#include "engine/log/Log.h"
#include "server/AdminClient.h"
#include "server/Backends.h"
#include "server/Backup.h"
#include "server/CommandLine.h"
#include "server/GameServer.h"
#include "server/Moderation.h"

#include <pthread.h>
#include <csignal>
#include <cstdio>
#include <exception>
#include <string_view>

using namespace updraft::server;

namespace {

// Carries out a moderation command and prints its answer; exit code 1 when it could not be.
int runAdmin(const AdminCommand& admin) {
  try {
    // With a host the words go to a running server, and only status 200 counts as done; without
    // one the storage is opened here, in this process.
    if (!admin.serverHost.empty()) {
      const auto answer = sendModeration(admin.serverHost, admin.serverPort, admin.token, admin.words);
      std::fputs(answer.text.c_str(), answer.status == 200 ? stdout : stderr);
      return answer.status == 200 ? 0 : 1;
    }
    Backends backends(admin.settings);
    std::fputs(Moderation(backends.storage()).run(admin.words).c_str(), stdout);
    return 0;
  } catch (const std::exception& failure) {
    engine::log::error("updraft-server admin: %s", failure.what());
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Looked for ahead of the parser, so it wins wherever it stands, even beside arguments the
  // parser would reject.
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]) == "--version") {
      std::printf("updraft-server %s\n", UPDRAFT_VERSION);
      return 0;
    }
  // The result holds one alternative, and each branch below returns; a new kind of command needs
  // its own branch, or it falls through to std::get<ServerSettings>, which throws.
  const auto commandLine = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (const auto* help = std::get_if<HelpRequested>(&commandLine)) {
    std::fputs(help->text.c_str(), stdout);
    return 0;
  }
  if (const auto* error = std::get_if<CommandLineError>(&commandLine)) {
    engine::log::error("updraft-server: %s", error->message.c_str());
    // 2 means the command line could not be used; 1, elsewhere here, that the work itself failed.
    return 2;
  }

  if (const auto* admin = std::get_if<AdminCommand>(&commandLine)) return runAdmin(*admin);
  if (const auto* backup = std::get_if<BackupCommand>(&commandLine)) {
    try {
      if (backup->restore) {
        // Source first, destination second, in both calls: the two arguments trade places between
        // restore and backup.
        restoreDatabase(backup->backup, backup->database);
        std::printf("restored %s from %s\n", backup->database.c_str(), backup->backup.c_str());
      } else {
        backupDatabase(backup->database, backup->backup);
        std::printf("backed up %s to %s\n", backup->database.c_str(), backup->backup.c_str());
      }
    } catch (const std::exception& failure) {
      engine::log::error("updraft-server %s: %s", backup->restore ? "restore" : "backup", failure.what());
      return 1;
    }
    return 0;
  }

  if (const auto* rebuild = std::get_if<RebuildBoards>(&commandLine)) {
    try {
      // The opening mode asks for the rebuild; the read after it only counts what is on the boards
      // for the message.
      Backends backends(rebuild->settings, Backends::Opening::RebuildBoards);
      std::int64_t score = 0;
      std::int64_t gold = 0;
      backends.storage().read([&](StorageTransaction& tx) {
        score = tx.boardSize(Board::Score);
        gold = tx.boardSize(Board::Gold);
      });
      std::printf("boards rebuilt: %lld on the score board, %lld on the gold board\n", static_cast<long long>(score),
                  static_cast<long long>(gold));
    } catch (const std::exception& failure) {
      engine::log::error("updraft-server: %s", failure.what());
      return 1;
    }
    return 0;
  }

  // The signals are taken by sigwait below, so every thread started from here blocks them.
  sigset_t stopSignals;
  // Must stay ahead of GameServer::start: a thread takes its creator's mask, and a signal reaching
  // an unblocked thread would by default end the process without stop(). One that comes while the
  // server starts stays pending until sigwait.
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    const auto& settings = std::get<ServerSettings>(commandLine);
    auto server = GameServer::start(settings);
    std::printf("listening on %s:%d\n", server->host().c_str(), server->port());
    if (server->adminPort() >= 0) std::printf("admin on %s:%d\n", settings.adminHost.c_str(), server->adminPort());
    // Into a pipe or file stdout is buffered in full, and the main thread now sleeps until a
    // signal; without the flush a program waiting for the port would not see it.
    std::fflush(stdout);
    int received = 0;
    sigwait(&stopSignals, &received);
    engine::log::warn("updraft-server: stopping on signal %d: finishing the requests under way", received);
    server->stop();
  } catch (const std::exception& failure) {
    engine::log::error("updraft-server: %s", failure.what());
    return 1;
  }
  return 0;
}
