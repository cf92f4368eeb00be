/*
 * Runs game servers inside the test process and talks to them over HTTP, so that a test can log
 * players in, fly runs and move the time on without waiting. The settings built from the harness's
 * fields go to each server it starts, so the servers share one clock, one log and one database. A
 * payload travels as the Base64 of its JSON text, and the answer is decoded the same way into a
 * code and its data. Stopping and starting again keeps the database, the clock and the log,
 * because the harness owns them.
 */
#include "ServerHarness.h"

#include "config/Base64.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace updraft::server::test {

TempDir::TempDir() {
  // Two random numbers in the name make a clash between test processes running at once unlikely.
  std::random_device random;
  path_ = std::filesystem::temp_directory_path() /
          ("updraft-server-test-" + std::to_string(random()) + std::to_string(random()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // The overload with an error code does not throw when a file cannot be removed; an exception
  // leaving a destructor would end the process.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

GameClient::GameClient(const std::vector<int>& ports) {
  for (const int port : ports) {
    auto& http = http_.emplace_back(std::make_unique<httplib::Client>("127.0.0.1", port));
    http->set_tcp_nodelay(true);
    // A server that hangs shows up after ten seconds as "no answer" instead of blocking the test
    // run.
    http->set_read_timeout(10, 0);
  }
}

Reply GameClient::call(const std::string& route, const nlohmann::json& payload, const std::string& token) {
  return callRaw(route, Base64::encode(payload.dump()), token);
}

Reply GameClient::callRaw(const std::string& route, const std::string& body, const std::string& token) {
  httplib::Headers headers{{"token", token}};
  // With two ports, requests 0, 1, 2 go to servers 0, 1, 0. The counter has no lock, so threads
  // need a client each.
  auto& http = *http_[next_++ % http_.size()];
  const auto result = http.Post(route.c_str(), headers, body, "application/json;charset=UTF-8");
  Reply reply;
  // No HTTP answer at all: the reply keeps its code of -1, so a caller expecting 0 fails too.
  if (!result) {
    ADD_FAILURE() << route << ": no answer";
    return reply;
  }
  EXPECT_EQ(result->status, 200) << route;
  const auto text = Base64::decode(result->body);
  if (!text) {
    ADD_FAILURE() << route << ": answer is not Base64";
    return reply;
  }
  const auto answer = nlohmann::json::parse(*text);
  reply.code = answer.at("code").get<int>();
  reply.data = answer.at("data");
  return reply;
}

ServerLimits ServerHarness::openLimits() {
  ServerLimits limits;
  limits.loginBurst = 1e9;
  limits.newAccountsPerHour = 1e9;
  return limits;
}

RunChecks ServerHarness::rankingEveryRun() {
  RunChecks runs;
  runs.rankUnverified = true;
  return runs;
}

// now_ refers to the value clock_ points to, so clock_ must stay declared before it.
ServerHarness::ServerHarness(ServerLimits limits, const ConnectionLimits& connections, RunChecks runs)
    : limits_(limits),
      connections_(connections),
      runs_(std::move(runs)),
      clock_(std::make_shared<std::atomic<std::int64_t>>(kStartTime)),
      now_(*clock_),
      logMutex_(std::make_shared<std::mutex>()),
      log_(std::make_shared<std::vector<std::string>>()) {
  // Must come before start(), because settings() picks the database by whether database_ is set.
  if (TestBackend::current().postgres) database_ = std::make_unique<TestDatabase>();
  start();
}

ServerHarness::~ServerHarness() { stop(); }

ServerSettings ServerHarness::settings() const {
  ServerSettings settings;
  settings.databasePath = database_ ? database_->url() : (dir_.path() / "updraft.db").string();
  if (TestBackend::current().redis) settings.boards = testRedisUrl();
  settings.dayBoundary = DayBoundary{false, 0};
  settings.limits = limits_;
  settings.connections = connections_;
  settings.runs = runs_;
  settings.adminPort = 0;
  settings.adminToken = kAdminToken;
  // The clock, mutex and log are captured as shared pointers, so they outlive the harness's own
  // fields if a server still holds these functions.
  settings.now = [clock = clock_] { return clock->load(); };
  settings.log = [mutex = logMutex_, log = log_](std::string_view line) {
    std::lock_guard lock(*mutex);
    log->emplace_back(line);
  };
  return settings;
}

void ServerHarness::start() {
  // Servers are appended, so a restart needs stop() first. The client follows because the ports
  // are known only once the servers run.
  for (int i = 0; i < TestBackend::current().instances; ++i) servers_.push_back(GameServer::start(settings()));
  client_ = std::make_unique<GameClient>(ports());
}

void ServerHarness::stop() {
  client_.reset();
  for (auto& server : servers_) server->stop();
  servers_.clear();
}

std::vector<int> ServerHarness::ports() const {
  std::vector<int> ports;
  for (const auto& server : servers_) ports.push_back(server->port());
  return ports;
}

Player ServerHarness::login(std::int64_t n, const std::string& face) {
  const auto reply = client_->call("/login", {{"type", 0}, {"device", wideDevice(n)}, {"icon", face}});
  EXPECT_EQ(reply.code, 0);
  return Player{reply.data.value("token", ""), reply.data.value("account", std::int64_t{0})};
}

Reply ServerHarness::flyAndCommit(const Player& player, double score, std::int64_t gold) {
  static const CommitLimits limits;
  // Rounding up and adding one keeps the whole-second clock past the needed time: 12.3 seconds of
  // flight advance it by 14.
  advance(static_cast<std::int64_t>(std::ceil(limits.flightSeconds(score, gold))) + 1);
  return call("/kwo/game_over", {{"score", score}, {"gold", gold}}, player);
}

// 2500 stars are committed with a score of 2500; 0 stars still fly a score of 1.
void ServerHarness::giveGold(const Player& player, std::int64_t gold) {
  // A run whose score is as many metres as it has stars: the course holds more than one a metre.
  const double score = static_cast<double>(std::max<std::int64_t>(gold, 1));
  ASSERT_EQ(flyAndCommit(player, score, gold).code, 0) << gold << " stars";
}

std::vector<std::string> ServerHarness::logLines() const {
  std::lock_guard lock(*logMutex_);
  return *log_;
}

}  // namespace updraft::server::test
