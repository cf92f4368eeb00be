#pragma once

#include "server/ServerSettings.h"

#include <string>
#include <variant>
#include <vector>

namespace updraft::server {

struct HelpRequested {
  std::string text;
};
struct CommandLineError {
  std::string message;
};

// Empty the Redis boards and fill them again from the database, then stop.
struct RebuildBoards {
  ServerSettings settings;
};

// A moderation command ("updraft-server admin ..."), carried out on the database itself or, with
// a server host, by that running server.
struct AdminCommand {
  ServerSettings settings;  // the database and boards, when run on them
  std::string serverHost;   // empty: run on the database
  int serverPort = 0;
  std::string token;  // the running server's admin secret
  std::vector<std::string> words;
};

// "updraft-server backup --db FILE --to BACKUP", or restore --db FILE --from BACKUP.
struct BackupCommand {
  bool restore = false;
  std::string database;
  std::string backup;
};

using CommandLine =
    std::variant<ServerSettings, HelpRequested, CommandLineError, RebuildBoards, AdminCommand, BackupCommand>;

// Reads the options of updraft-server (arguments after the program name).
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

}  // namespace updraft::server
