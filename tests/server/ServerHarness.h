#pragma once

#include "TestBackend.h"
#include "config/DeviceIds.h"
#include "server/CommitLimits.h"
#include "server/GameServer.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace updraft::server::test {

// A fresh directory under the system temp folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct Reply {
  int code = -1;
  nlohmann::json data;
};

// A client speaking the game's envelope to one server, or to several in turn (as a load
// balancer would spread one player's requests).
class GameClient {
 public:
  explicit GameClient(int port) : GameClient(std::vector<int>{port}) {}
  explicit GameClient(const std::vector<int>& ports);

  // Posts the Base64 of the payload's JSON text.
  Reply call(const std::string& route, const nlohmann::json& payload = nullptr, const std::string& token = "");
  // Posts a raw body; the answer must still be an envelope.
  Reply callRaw(const std::string& route, const std::string& body, const std::string& token = "");
  httplib::Client& http() { return *http_.front(); }

 private:
  std::vector<std::unique_ptr<httplib::Client>> http_;
  std::size_t next_ = 0;
};

struct Player {
  std::string token;
  std::int64_t id = 0;
};

// A real server on a free loopback port with a temporary database and a clock the test turns,
// on the backends the test run names (TestBackend): with Redis, two servers share the
// database and the boards, and the client takes turns between them. The day turns at
// midnight UTC.
class ServerHarness {
 public:
  // 2024-03-10 12:00:00 UTC
  static constexpr std::int64_t kStartTime = 1'710'072'000;

  // Many test players share the one loopback address, so by default logins and new accounts
  // are not throttled; tests of the throttling pass the server's own limits.
  static ServerLimits openLimits();
  // The boards' own tests rank every commit's score; the verified-run tests say otherwise.
  static RunChecks rankingEveryRun();
  explicit ServerHarness(ServerLimits limits = openLimits(), const ConnectionLimits& connections = {},
                         RunChecks runs = rankingEveryRun());
  ~ServerHarness();

  ServerSettings settings() const;
  void start();
  void stop();
  int port() const { return servers_.front()->port(); }
  // The admin address of an instance, which takes moderation with kAdminToken.
  int adminPort(std::size_t instance = 0) const { return servers_.at(instance)->adminPort(); }
  static constexpr const char* kAdminToken = "test-admin-secret";
  std::vector<int> ports() const;

  GameClient& client() { return *client_; }
  Reply call(const std::string& route, const nlohmann::json& payload, const Player& player) {
    return client_->call(route, payload, player.token);
  }
  // Logs in with the wide device id numbered n (wideDevice).
  Player login(std::int64_t n, const std::string& face = "1");
  // The n-th wide device id, for tests that count their players from 1.
  static std::int64_t wideDevice(std::int64_t n) { return kFirstWideDevice + n; }
  // Commits a run after the time the fastest flight takes to fly it, on the test's clock.
  Reply flyAndCommit(const Player& player, double score, std::int64_t gold);
  // Credits stars through the commit of a run that holds them.
  void giveGold(const Player& player, std::int64_t gold);

  void advance(std::int64_t seconds) { now_ += seconds; }
  void setNow(std::int64_t seconds) { now_ = seconds; }
  std::vector<std::string> logLines() const;
  const TempDir& dir() const { return dir_; }
  // Present on PostgreSQL.
  const TestDatabase* database() const { return database_.get(); }

 private:
  ServerLimits limits_;
  TempDir dir_;
  ConnectionLimits connections_;
  RunChecks runs_;
  std::shared_ptr<std::atomic<std::int64_t>> clock_;
  std::atomic<std::int64_t>& now_;
  std::shared_ptr<std::mutex> logMutex_;
  std::shared_ptr<std::vector<std::string>> log_;
  std::unique_ptr<TestDatabase> database_;
  std::vector<std::unique_ptr<GameServer>> servers_;
  std::unique_ptr<GameClient> client_;
};

}  // namespace updraft::server::test
