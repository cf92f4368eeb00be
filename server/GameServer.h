#pragma once

#include "server/ServerSettings.h"

#include <memory>
#include <string>

namespace updraft::server {

// The game server, running on a background thread until stopped or destroyed. The game
// starts one in-process when its server setting is "embedded".
class GameServer {
 public:
  // Opens (and migrates) the database and starts listening; throws std::runtime_error when
  // either fails.
  static std::unique_ptr<GameServer> start(const ServerSettings& settings);
  ~GameServer();
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  const std::string& host() const;
  int port() const;
  // The health and metrics address's port; -1 when there is none.
  int adminPort() const;
  // Stops accepting, finishes the requests under way (readiness answers "stopping" meanwhile)
  // and closes the database; safe to call twice.
  void stop();

 private:
  struct Running;
  explicit GameServer(std::unique_ptr<Running> running);
  std::unique_ptr<Running> running_;
};

}  // namespace updraft::server
