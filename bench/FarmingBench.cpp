// Stars per hour a farming account gets from a real server against what an hour of flight can
// hold. The farmer commits, as often as the commit pace allows, the most score and stars the
// server will accept; the server's clock is turned by the loop, so an hour passes in moments.
// The figures are the counters; the time per iteration is that of the whole simulated hour.
#include "config/Base64.h"
#include "config/DeviceIds.h"
#include "server/CommitLimits.h"
#include "server/GameServer.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

using namespace updraft::server;

namespace {

// The most stars a run of this many seconds of the fastest flight may carry.
std::int64_t mostStars(const CommitLimits& limits, double seconds) {
  const double score = limits.scoreCeiling(seconds);
  std::int64_t low = 0;
  std::int64_t high = limits.goldCeiling(score);
  while (low < high) {
    const std::int64_t middle = (low + high + 1) / 2;
    if (limits.flightSeconds(score, middle) <= seconds) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  return low;
}

void BM_FarmingHour(benchmark::State& state) {
  const CommitLimits limits;
  const auto dir =
      std::filesystem::temp_directory_path() / ("updraft-farming-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir);
  auto clock = std::make_shared<std::atomic<std::int64_t>>(1'710'072'000);
  ServerSettings settings;
  settings.databasePath = (dir / "bench.db").string();
  settings.now = [clock] { return clock->load(); };
  auto server = GameServer::start(settings);
  httplib::Client client("127.0.0.1", server->port());
  const auto call = [&](const std::string& route, const nlohmann::json& payload, const std::string& token) {
    const auto result = client.Post(route, {{"token", token}}, Base64::encode(payload.dump()), "text/plain");
    return nlohmann::json::parse(*Base64::decode(result->body));
  };

  const double pace = settings.limits.secondsPerCommit;
  std::int64_t device = kFirstWideDevice;
  double farmed = 0;
  for (auto _ : state) {
    // A new account, idle for a day first: what it banked is part of what it farms.
    const std::string token = call("/login", {{"type", 0}, {"device", ++device}, {"icon", "1"}}, "")["data"]["token"];
    *clock += 24 * 3600;
    std::int64_t stars = 0;
    double flown = settings.limits.longestRunSeconds;  // what the idle day banked
    for (double elapsed = 0; elapsed < 3600; elapsed += pace) {
      // The largest commit the budget holds: first the bank, then what each pace's wait adds.
      const std::int64_t gold = std::min(mostStars(limits, flown), settings.limits.maxGoldPerCommit);
      const double score = limits.scoreCeiling(flown);
      if (call("/kwo/game_over", {{"score", score}, {"gold", gold}}, token)["code"] == 0) stars += gold;
      flown = pace;
      *clock += static_cast<std::int64_t>(pace);
    }
    farmed = static_cast<double>(stars);
  }
  state.counters["farmed stars/h"] = farmed;
  state.counters["one hour of flight, stars"] = static_cast<double>(mostStars(limits, 3600));
  state.counters["longest run + one hour, stars"] =
      static_cast<double>(mostStars(limits, 3600 + settings.limits.longestRunSeconds));

  server->stop();
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}
BENCHMARK(BM_FarmingHour)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
