// Verified runs: how fast one core flies a recorded run again, and how long a commit that
// carries a ten-minute run waits for its answer beside plain commits, on a real server whose
// verifier's workers are the game program.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

#include <nlohmann/json.hpp>

#include "HeadlessRun.h"
#include "app/views/game/RunRecorder.h"
#include "app/views/game/RunReplay.h"
#include "boot/ThrowawayFolder.h"
#include "config/Base64.h"
#include "config/DeviceIds.h"
#include "engine/platform/DesktopTilt.h"
#include "engine/platform/TargetPlatform.h"
#include "server/GameServer.h"
#include "server/WorkerPoolVerifier.h"

namespace {

// A run of this many seconds as a player might fly it: a new hand position every half second,
// read 60 times a second, and a relive after every crash so the run keeps flying.
runlog::RunLog flyRun(HeadlessRun& run, int seconds) {
  auto layer = run.layer();
  std::mt19937 gen(42);
  std::uniform_real_distribution<double> anyTilt(-1, 1);
  double tilt = 0;
  for (int frame = 0; frame < seconds * 60; ++frame) {
    if (frame % 30 == 0) tilt = anyTilt(gen);
    if (!layer->isScheduled(GameLayer::scheduleMove)) layer->reliverFormGame();
    engine::Accelerometer::push(engine::DesktopTilt::sampleFor(tilt, engine::getTargetPlatform()));
    run.frame();
  }
  return layer->recorder().finish();
}

void BM_VerifyRun(benchmark::State& state) {
  // Where a verifier worker keeps its store.
  HeadlessRun run("verify", false, throwawayDataFolder("bench-verify"));
  if (!run.layer()) {
    state.SkipWithError("the run scene did not come up");
    return;
  }
  const int seconds = static_cast<int>(state.range(0));
  const runlog::RunLog log = flyRun(run, seconds);
  std::string error;
  bool matched = true;
  for (auto _ : state) {
    const auto outcome = RunReplay::fly(run.director(), log, &error);
    matched = matched && outcome.matches;
  }
  if (!matched) state.SkipWithError("a replay did not match its log");
  state.counters["flight_s"] = log.flightSeconds();
  state.counters["log_bytes"] = static_cast<double>(runlog::encode(log).size());
  // Real time flown per second of replay (one core).
  state.counters["times_real_time"] =
      benchmark::Counter(log.flightSeconds() * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// A one-second run shows what a flight costs besides the ticks: its scene and world built anew.
BENCHMARK(BM_VerifyRun)->Arg(1)->Arg(180)->Arg(600)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// A fresh worker process (the game program with --verify-worker) flying a one-minute run four
// times at once after it started, as the first verified commits after a server's start meet it:
// the first flight waits for the program to boot.
void BM_FreshWorkerFirstFlights(benchmark::State& state) {
  std::string bytes;
  {
    HeadlessRun run("fresh-worker");
    bytes = runlog::encode(flyRun(run, 60));
  }
  constexpr int kFlights = 4;
  std::vector<double> ms(kFlights, 0);
  bool flown = true;
  for (auto _ : state) {
    updraft::server::WorkerPoolVerifier pool({UPDRAFT_DRIVER, "--verify-worker", "--res", UPDRAFT_DEFAULT_RES_DIR}, 1,
                                             std::chrono::seconds(30), std::chrono::seconds(30));
    for (int i = 0; i < kFlights; ++i) {
      const auto start = std::chrono::steady_clock::now();
      flown = pool.fly(bytes).flown && flown;
      ms[i] += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
  }
  if (!flown) state.SkipWithError("a flight failed");
  const auto n = static_cast<double>(state.iterations());
  state.counters["first_ms"] = ms[0] / n;
  for (int i = 1; i < kFlights; ++i) state.counters["flight" + std::to_string(i + 1) + "_ms"] = ms[i] / n;
}
BENCHMARK(BM_FreshWorkerFirstFlights)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

class Client {
 public:
  explicit Client(int port) : http_("127.0.0.1", port) {
    http_.set_tcp_nodelay(true);
    http_.set_keep_alive(true);
    http_.set_read_timeout(60);
  }
  nlohmann::json post(const std::string& route, const nlohmann::json& payload) {
    const auto result =
        http_.Post(route.c_str(), {{"token", token}}, Base64::encode(payload.dump()), "application/json");
    if (!result || result->status != 200) return {{"code", -1}};
    return nlohmann::json::parse(*Base64::decode(result->body));
  }
  std::string token;

 private:
  httplib::Client http_;
};

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

// 64 connections commit in a closed loop for a few seconds: `verified` of them ten-minute runs
// (a ticket, then the commit with its log), the rest plain commits. Four verifier workers.
void BM_CommitBesideTenMinuteRuns(benchmark::State& state) {
  const int verifiedClients = static_cast<int>(state.range(0));
  constexpr int kClients = 64;
  constexpr auto kLoad = std::chrono::seconds(5);
  runlog::RunLog log;
  {
    HeadlessRun run("commit-log");
    log = flyRun(run, 600);
  }
  const std::string logText = Base64::encode(runlog::encode(log));
  const auto dir = std::filesystem::temp_directory_path() / ("updraft-bench-commit-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  updraft::server::ServerSettings settings;
  settings.databasePath = (dir / "bench.db").string();
  settings.limits.commitBurst = 1e12;
  settings.limits.secondsPerCommit = 1e-9;
  settings.limits.loginBurst = 1e12;
  settings.limits.newAccountsPerHour = 1e12;
  settings.runs.verifierCommand = {UPDRAFT_DRIVER, "--verify-worker", "--res", UPDRAFT_DEFAULT_RES_DIR};
  settings.runs.verifierWorkers = 4;
  settings.runs.newSeed = [seed = log.seed] { return seed; };
  // The bench measures the flight, not the wait for ten minutes of wall time. Each reading of
  // the clock is ten seconds on, so the flight budget holds the plain commits too; tokens and
  // tickets outlive the run.
  settings.runs.wallSlackSeconds = 3600;
  settings.now = [clock = std::make_shared<std::atomic<std::int64_t>>(updraft::server::systemNow())] {
    return clock->fetch_add(10);
  };
  settings.tokenLifetime = std::chrono::hours(24 * 365 * 100);
  settings.runs.ticketLifetimeSeconds = std::int64_t{3600} * 24 * 365 * 100;
  auto server = updraft::server::GameServer::start(settings);

  std::mutex mutex;
  std::vector<double> verifiedMs, plainMs;
  std::atomic<int> failures{0};
  for (auto _ : state) {
    std::vector<std::thread> clients;
    const auto until = std::chrono::steady_clock::now() + kLoad;
    for (int c = 0; c < kClients; ++c) {
      clients.emplace_back([&, c] {
        Client client(server->port());
        client.token =
            client.post("/login", {{"type", 0}, {"device", kFirstWideDevice + 10'000 + c}, {"icon", "1"}})["data"]
                .value("token", "");
        const bool verifies = c < verifiedClients;
        std::vector<double> mine;
        while (std::chrono::steady_clock::now() < until) {
          nlohmann::json payload = {{"score", 1.0}, {"gold", 0}};
          if (verifies) {
            const auto ticket = client.post("/kwo/run_start", nullptr)["data"]["run"];
            payload = {{"score", log.result.score},
                       {"gold", log.result.stars},
                       {"runId", ticket.value("runId", "")},
                       {"log", logText}};
          }
          const auto start = std::chrono::steady_clock::now();
          if (client.post("/kwo/game_over", payload)["code"] != 0) ++failures;
          mine.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        std::lock_guard lock(mutex);
        auto& into = verifies ? verifiedMs : plainMs;
        into.insert(into.end(), mine.begin(), mine.end());
      });
    }
    for (auto& t : clients) t.join();
  }
  server->stop();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  if (failures) state.SkipWithError("some commits were refused");
  state.counters["verified_commits"] = static_cast<double>(verifiedMs.size());
  state.counters["verified_p50_ms"] = percentile(verifiedMs, 0.5);
  state.counters["verified_p99_ms"] = percentile(verifiedMs, 0.99);
  state.counters["plain_commits"] = static_cast<double>(plainMs.size());
  state.counters["plain_p50_ms"] = percentile(plainMs, 0.5);
  state.counters["plain_p99_ms"] = percentile(plainMs, 0.99);
}
BENCHMARK(BM_CommitBesideTenMinuteRuns)
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
