#pragma once
#include <memory>
#include <string>

class EmbeddedServerClock;

namespace updraft::server {
class GameServer;
}

// Turns the server setting into the base URL that every route is appended to, and owns the
// game's own server when it runs one.
//   "embedded": starts the in-process server on a free loopback port, its database in the data
//               folder; it stops with this object.
//   "none":     no server: the base URL is empty, so every request fails at the transport level,
//               reported in a later frame like a refused connection.
//   otherwise:  the setting is the base URL ("http://..." or "https://...").
class GameServerLink {
 public:
  static std::unique_ptr<GameServerLink> open(const std::string& setting);
  ~GameServerLink();
  const std::string& baseUrl() const { return baseUrl_; }

 private:
  GameServerLink() = default;
  std::unique_ptr<updraft::server::GameServer> server_;
  std::shared_ptr<EmbeddedServerClock> clock_;
  unsigned long long keepReach_ = 0;  // the timer that keeps the clock's reach
  std::string baseUrl_;
};
