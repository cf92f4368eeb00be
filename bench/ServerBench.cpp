// Requests per second of the game server on loopback, with 100,000 accounts on the boards.
#include "config/Base64.h"
#include "config/DeviceIds.h"
#include "server/GameServer.h"
#include "server/SqliteStorage.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>

using namespace updraft::server;

namespace {

constexpr int kSeededAccounts = 100'000;

class SeededServer {
 public:
  SeededServer() {
    dir_ = std::filesystem::temp_directory_path() / ("updraft-bench-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir_);
    settings_.databasePath = (dir_ / "bench.db").string();
    // Each reading of the clock is ten seconds on: the commits below claim less flight than that,
    // so the flight budget always holds them, and the token outlives the run.
    settings_.now = [clock = std::make_shared<std::atomic<std::int64_t>>(systemNow())] { return clock->fetch_add(10); };
    settings_.tokenLifetime = std::chrono::hours(24 * 365 * 100);
    seed();
    server_ = GameServer::start(settings_);
    client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
    client_->set_tcp_nodelay(true);
    client_->set_keep_alive(true);
    const auto login = post("/login", {{"type", 0}, {"device", kFirstWideDevice + 999'999'999}, {"icon", "2"}});
    token_ = login["data"]["token"];
    // Mid-board, so the board queries do their share of counting.
    post("/kwo/game_over", {{"score", 5000.0}, {"gold", 5000}});
  }

  ~SeededServer() {
    // The client drops its kept-alive connection first, then the server stops, and only then are
    // its files deleted.
    client_.reset();
    server_->stop();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // Sends the payload as Base64 of its JSON text and unwraps the answer the same way; token_ is
  // still empty for the login itself. A failed request, a status other than 200 or a nonzero code
  // throws, so none of them passes for a measured request.
  nlohmann::json post(const std::string& route, const nlohmann::json& payload) {
    const auto result = client_->Post(route.c_str(), {{"token", token_}}, Base64::encode(payload.dump()),
                                      "application/json;charset=UTF-8");
    if (!result || result->status != 200) throw std::runtime_error(route + " failed");
    auto answer = nlohmann::json::parse(*Base64::decode(result->body));
    if (answer["code"] != 0) throw std::runtime_error(route + " answered " + answer["code"].dump());
    return answer;
  }

 private:
  // All accounts in one transaction, scores and stars spread over the boards.
  void seed() {
    SqliteStorage storage(settings_.databasePath);
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> score(0.0, 10'000.0);
    std::uniform_int_distribution<std::int64_t> gold(0, 10'000);
    storage.transact([&](StorageTransaction& tx) {
      for (int i = 0; i < kSeededAccounts; ++i) {
        // Devices run from 0 to 99,999, clear of the one the client logs in with; the second
        // argument cycles through 1 to 4, so i = 3 gives 4 and i = 4 gives 1 again.
        const auto id = tx.createAccount(i, 1 + i % 4);
        tx.setNickname(id, "p" + std::to_string(id));
        tx.addGold(id, gold(random));
        tx.raiseBestScore(id, score(random));
      }
    });
  }

  std::filesystem::path dir_;
  ServerSettings settings_;
  std::unique_ptr<GameServer> server_;
  std::unique_ptr<httplib::Client> client_;
  std::string token_;
};

// Built on the first call, so the seeding is paid once and outside the timed loops; the benchmarks
// share one server and one account.
SeededServer& seededServer() {
  static SeededServer server;
  return server;
}

void countRequests(benchmark::State& state) {
  state.counters["requests/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_GameOver(benchmark::State& state) {
  auto& server = seededServer();
  for (auto _ : state) benchmark::DoNotOptimize(server.post("/kwo/game_over", {{"score", 1234.5}, {"gold", 3}}));
  countRequests(state);
}
BENCHMARK(BM_GameOver)->UseRealTime();

void BM_Ranking(benchmark::State& state) {
  auto& server = seededServer();
  const nlohmann::json payload{{"type", state.range(0)}};
  for (auto _ : state) benchmark::DoNotOptimize(server.post("/kwo/ranking", payload));
  countRequests(state);
}
BENCHMARK(BM_Ranking)->Arg(1)->Arg(2)->ArgName("type")->UseRealTime();

}  // namespace

// The bench program's one main (the target links the benchmark library without its main).
