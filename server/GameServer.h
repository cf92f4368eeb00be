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
  // Finishes the requests under way and closes the database; safe to call twice.
  void stop();

private:
  struct Running;
  explicit GameServer(std::unique_ptr<Running> running);
  std::unique_ptr<Running> running_;
};

}  // namespace updraft::server
