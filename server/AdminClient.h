#pragma once

#include <string>
#include <vector>

namespace updraft::server {

// Sends a moderation command to a running server's admin address; returns the HTTP status and
// the server's text. Throws std::runtime_error when the server cannot be reached.
struct AdminAnswer {
  int status = 0;
  std::string text;
};
AdminAnswer sendModeration(const std::string& host, int port, const std::string& token,
                           const std::vector<std::string>& command);

}  // namespace updraft::server
