#include "ServerHarness.h"

#include "config/Base64.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace updraft::server::test {

TempDir::TempDir() {
  std::random_device random;
  path_ = std::filesystem::temp_directory_path() /
          ("updraft-server-test-" + std::to_string(random()) + std::to_string(random()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

GameClient::GameClient(int port) : http_("127.0.0.1", port) {
  http_.set_tcp_nodelay(true);
  http_.set_read_timeout(10, 0);
}

Reply GameClient::call(const std::string& route, const nlohmann::json& payload,
                       const std::string& token) {
  return callRaw(route, Base64::encode(payload.dump()), token);
}

Reply GameClient::callRaw(const std::string& route, const std::string& body,
                          const std::string& token) {
  httplib::Headers headers{{"token", token}};
  const auto result = http_.Post(route.c_str(), headers, body, "application/json;charset=UTF-8");
  Reply reply;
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

ServerHarness::ServerHarness(ServerLimits limits, const ConnectionLimits& connections)
    : limits_(limits),
      connections_(connections),
      clock_(std::make_shared<std::atomic<std::int64_t>>(kStartTime)),
      now_(*clock_),
      logMutex_(std::make_shared<std::mutex>()),
      log_(std::make_shared<std::vector<std::string>>()) {
  start();
}

ServerHarness::~ServerHarness() { stop(); }

ServerSettings ServerHarness::settings() const {
  ServerSettings settings;
  settings.databasePath = (dir_.path() / "updraft.db").string();
  settings.dayBoundary = DayBoundary{false, 0};
  settings.limits = limits_;
  settings.connections = connections_;
  settings.now = [clock = clock_] { return clock->load(); };
  settings.log = [mutex = logMutex_, log = log_](std::string_view line) {
    std::lock_guard lock(*mutex);
    log->emplace_back(line);
  };
  return settings;
}

void ServerHarness::start() {
  server_ = GameServer::start(settings());
  client_ = std::make_unique<GameClient>(server_->port());
}

void ServerHarness::stop() {
  client_.reset();
  if (server_) server_->stop();
  server_.reset();
}

Player ServerHarness::login(std::int64_t device, const std::string& face) {
  const auto reply = client_->call("/login", {{"type", 0}, {"device", device}, {"icon", face}});
  EXPECT_EQ(reply.code, 0);
  return Player{reply.data.value("token", ""), reply.data.value("account", std::int64_t{0})};
}

void ServerHarness::giveGold(const Player& player, std::int64_t gold) {
  // A run whose score is as many metres as it has stars: the course holds more than one a metre.
  const double score = static_cast<double>(std::max<std::int64_t>(gold, 1));
  static const CommitLimits limits;
  std::int64_t flown = 0;
  while (limits.scoreCeiling(flown) < score) flown += 60;
  advance(flown);
  const auto reply = call("/kwo/game_over", {{"score", score}, {"gold", gold}}, player);
  ASSERT_EQ(reply.code, 0) << gold << " stars";
}

std::vector<std::string> ServerHarness::logLines() const {
  std::lock_guard lock(*logMutex_);
  return *log_;
}

}  // namespace updraft::server::test
