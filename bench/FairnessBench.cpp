// A fresh player's login while one source address throws 10,000 keep-alive connections at the
// server: with the server's own limits (the address holds its share, the rest is refused), and
// with the share lifted to the whole cap (the longest idle connections make room). The attack runs
// in a child process, so that the two ends of 10,000 connections need not share one process's
// descriptors. Time per iteration is one login on a new connection from another address.
#include "config/Base64.h"
#include "config/DeviceIds.h"
#include "server/GameServer.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

using namespace updraft::server;

namespace {

constexpr int kAttackConnections = 10'000;

// Opens the connections from 127.0.0.2, each sending one small request so it is held open as
// keep-alive, tells the parent through the pipe, and waits to be killed.
[[noreturn]] void attack(int port, int ready) {
  static const std::string request =
      "POST /kwo/user HTTP/1.1\r\nHost: x\r\nContent-Length: 8\r\n\r\n" + Base64::encode("null");
  sockaddr_in from{};
  from.sin_family = AF_INET;
  inet_pton(AF_INET, "127.0.0.2", &from.sin_addr);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<std::uint16_t>(port));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  for (int i = 0; i < kAttackConnections; ++i) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) break;
    if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
      close(fd);
      continue;
    }
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  }
  const char done = 1;
  if (write(ready, &done, 1) != 1) _exit(1);
  for (;;) pause();
}

void raiseDescriptorLimit() {
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
}

void BM_FreshLoginUnderAConnectionFlood(benchmark::State& state) {
  raiseDescriptorLimit();
  const auto dir =
      std::filesystem::temp_directory_path() / ("updraft-fairness-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir);
  ServerSettings settings;
  settings.databasePath = (dir / "bench.db").string();
  // Every iteration is a new player from one address: paces that would refuse them are opened.
  settings.limits.loginBurst = 1e12;
  settings.limits.newAccountsPerHour = 1e12;
  if (state.range(0) == 1) settings.connections.maxConnectionsPerAddress = settings.connections.maxConnections;
  auto server = GameServer::start(settings);

  int ready[2];
  if (pipe(ready) != 0) throw std::runtime_error("no pipe");
  const pid_t attacker = fork();
  if (attacker == 0) attack(server->port(), ready[1]);
  char done = 0;
  if (read(ready[0], &done, 1) != 1) throw std::runtime_error("the attack did not start");

  std::int64_t device = kFirstWideDevice;
  std::int64_t unanswered = 0;
  for (auto _ : state) {
    httplib::Client client("127.0.0.1", server->port());
    client.set_read_timeout(10, 0);
    const nlohmann::json login{{"type", 0}, {"device", ++device}, {"icon", "1"}};
    const auto result = client.Post("/login", Base64::encode(login.dump()), "text/plain");
    if (!result || result->status != 200) ++unanswered;
  }
  state.counters["unanswered"] = static_cast<double>(unanswered);

  kill(attacker, SIGKILL);
  waitpid(attacker, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  server->stop();
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}
BENCHMARK(BM_FreshLoginUnderAConnectionFlood)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("addressMayFillTheCap")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
