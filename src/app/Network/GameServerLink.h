#pragma once
#include <memory>
#include <string>

// Turns the server setting into the base URL that every route is appended to, and owns the
// game's own server when it runs one.
//   "embedded": the game's own server. On the desktop the in-process server on a free loopback
//               port, its database in the data folder, stopping with this object; in the browser
//               the server that served the page (same origin).
//   "none":     no server: the base URL is empty, so every request fails at the transport level,
//               reported in a later frame like a refused connection.
//   otherwise:  the setting is the base URL ("http://..." or "https://...").
class GameServerLink {
 public:
  static std::unique_ptr<GameServerLink> open(const std::string& setting);
  const std::string& baseUrl() const { return baseUrl_; }

 private:
  GameServerLink() = default;
  // Sets the base URL to the game's own server (and starts it, where it runs in the game).
  void openOwnServer();
  std::shared_ptr<void> ownServer_;  // the game's own server where it runs one; stops when this goes
  std::string baseUrl_;
};
