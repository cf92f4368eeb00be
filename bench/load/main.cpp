// updraft-load: a closed-loop load generator for updraft-server, speaking the game's envelope.
#include "LoadRun.h"
#include "SeedPlayers.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace updraft::load;

namespace {

constexpr const char* kUsage = R"(usage: updraft-load --port PORT [--port PORT...] [options]
       updraft-load --seed-players N --db FILE
  --port PORT            a server to load; with several, the connections take turns
  --host ADDRESS         server address (default 127.0.0.1)
  --connections N        keep-alive connections, each one request at a time (default 8)
  --threads N            client I/O threads (default 4)
  --seconds S            length of the run (default 10)
  --mix ROUTE:W,...      routes and weights: login user game_over shop_buy ranking shop_list
                         sign_list relogin (default login:1)
  --returning N          relogin logs in as one of the first N players of --seed-players, at
                         random, and so does every connection that needs a token
  --timeout-ms MS        a request unanswered by then ends its connection (default 6000)
  --idle N               first open N connections (from 127.1.x.y) that each send one request
                         and then wait, silent, to the end; prints how many the server closed
  --server-pid PID       also print the server's CPU use over the run
  --seed-players N       add N players to the database FILE (the server must not be running)
Prints one line: requests per second, latency percentiles, answers with code 0, errors (each
kind on stderr), requests left unanswered, connections that never got an answer, and the
server's CPU use in cores and in microseconds per answered request. A connection the server
closes is opened again.
)";

// Turns "login:2,ranking:3,user" into weights 2, 3 and 1: an item without a colon is all name and
// weighs 1. A weight that does not start with a number makes std::stoi throw, which main()
// reports.
std::vector<RouteShare> parseMix(const std::string& text) {
  std::vector<RouteShare> mix;
  std::stringstream items(text);
  std::string item;
  while (std::getline(items, item, ',')) {
    const auto colon = item.find(':');
    mix.push_back({item.substr(0, colon), colon == std::string::npos ? 1 : std::stoi(item.substr(colon + 1))});
  }
  return mix;
}

// User plus system time of a process, in seconds.
double cpuSeconds(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // Fields after the command name, which sits in parentheses and may hold spaces.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::vector<std::string> values((std::istream_iterator<std::string>(fields)), std::istream_iterator<std::string>());
  if (values.size() < 13) throw std::runtime_error("no process " + std::to_string(pid));
  return (std::stod(values[11]) + std::stod(values[12])) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Needs its input in ascending order. The index is rounded down: for 1000 values and a share of
// 0.99, 0.99 * 999 = 989.01 picks index 989. No values give 0.
double percentile(std::vector<double>& sorted, double share) {
  if (sorted.empty()) return 0;
  const auto index = static_cast<std::size_t>(share * static_cast<double>(sorted.size() - 1));
  return sorted[index];
}

// serverCpu: the server's user plus system seconds over the run.
void report(LoadResult& result, const std::optional<double>& serverCpu) {
  std::sort(result.latenciesMs.begin(), result.latenciesMs.end());
  std::int64_t errors = 0;
  for (const auto& [kind, count] : result.errors) errors += count;
  std::printf(
      "req/s %.0f  p50 %.2f ms  p99 %.2f ms  p99.9 %.2f ms  answered %lld  errors %lld  unanswered %lld  "
      "silent-connections %lld",
      static_cast<double>(result.answered) / result.seconds, percentile(result.latenciesMs, 0.50),
      percentile(result.latenciesMs, 0.99), percentile(result.latenciesMs, 0.999),
      static_cast<long long>(result.answered), static_cast<long long>(errors),
      static_cast<long long>(result.unanswered), static_cast<long long>(result.silentConnections));
  if (serverCpu) {
    // CPU per request, unlike the rates, barely moves when other programs share the machine.
    std::printf("  server-cores %.2f  server-cpu-us-per-request %.1f", *serverCpu / result.seconds,
                result.answered > 0 ? *serverCpu * 1e6 / static_cast<double>(result.answered) : 0.0);
  }
  if (result.idleOpened > 0) {
    std::printf("  idle-open %lld  idle-closed-by-server %lld", static_cast<long long>(result.idleOpened),
                static_cast<long long>(result.idleEvicted));
  }
  std::printf("\n");
  for (const auto& [kind, count] : result.errors) {
    std::fprintf(stderr, "  %lld x %s\n", static_cast<long long>(count), kind.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  try {
    LoadPlan plan;
    plan.mix = {{"login", 1}};
    std::optional<int> serverPid;
    std::optional<std::int64_t> seedCount;
    std::string database;
    for (int i = 1; i < argc; ++i) {
      const std::string option = argv[i];
      if (option == "--help") {
        std::fputs(kUsage, stdout);
        return 0;
      }
      if (i + 1 >= argc) throw std::invalid_argument(option + " needs a value");
      const std::string value = argv[++i];
      if (option == "--host")
        plan.host = value;
      else if (option == "--port")
        plan.ports.push_back(std::stoi(value));
      else if (option == "--connections")
        plan.connections = std::stoi(value);
      else if (option == "--threads")
        plan.threads = std::stoi(value);
      else if (option == "--seconds")
        plan.duration = std::chrono::milliseconds(static_cast<long>(std::stod(value) * 1000));
      else if (option == "--mix")
        plan.mix = parseMix(value);
      else if (option == "--returning")
        plan.returningPlayers = std::stoll(value);
      else if (option == "--idle")
        plan.idleConnections = std::stoi(value);
      else if (option == "--timeout-ms")
        plan.requestTimeout = std::chrono::milliseconds(std::stol(value));
      else if (option == "--server-pid")
        serverPid = std::stoi(value);
      else if (option == "--seed-players")
        seedCount = std::stoll(value);
      else if (option == "--db")
        database = value;
      else
        throw std::invalid_argument("unknown option " + option);
    }
    if (seedCount) {
      if (database.empty()) throw std::invalid_argument("--seed-players needs --db");
      seedPlayers(database, *seedCount);
      return 0;
    }
    if (plan.ports.empty()) throw std::invalid_argument("--port is needed");
    const double cpuBefore = serverPid ? cpuSeconds(*serverPid) : 0;
    auto result = runLoad(plan);
    std::optional<double> serverCpu;
    if (serverPid) serverCpu = cpuSeconds(*serverPid) - cpuBefore;
    report(result, serverCpu);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "updraft-load: %s\n", failure.what());
    return 2;
  }
  return 0;
}
