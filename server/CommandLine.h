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

using CommandLine = std::variant<ServerSettings, HelpRequested, CommandLineError, RebuildBoards>;

// Reads the options of updraft-server (arguments after the program name).
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

}  // namespace updraft::server
