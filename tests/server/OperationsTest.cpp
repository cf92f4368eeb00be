// What an operator meets: health and metrics on an address of their own, and a stop on SIGTERM
// that finishes what is under way.
#include "RawConnection.h"
#include "ServerHarness.h"
#include "ServerProcess.h"
#include "config/Base64.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <sys/wait.h>
#include <csignal>
#include <thread>

using json = nlohmann::json;
using namespace updraft::server;
using namespace updraft::server::test;

namespace {

// The program with its admin address, whose port it prints on its second line.
struct ServedWithAdmin {
  explicit ServedWithAdmin(const std::string& database)
      : process(database, {"--admin-listen", "127.0.0.1:0", "--login-burst", "100", "--accounts-per-hour", "100"}),
        adminPort(std::stoi(process.nextLine().substr(std::string("admin on 127.0.0.1:").size()))) {}

  httplib::Result get(int port, const std::string& path) {
    httplib::Client http("127.0.0.1", port);
    http.set_read_timeout(5, 0);
    return http.Get(path.c_str());
  }

  ServerProcess process;
  int adminPort;
};

std::string loginBody(std::int64_t n) {
  return Base64::encode(json{{"type", 0}, {"device", ServerHarness::wideDevice(n)}, {"icon", "1"}}.dump());
}

TEST(OperationsTest, HealthAndMetricsAnswerOnTheAdminAddressAndNotOnThePublicOne) {
  TempDir dir;
  ServedWithAdmin server((dir.path() / "u.db").string());
  EXPECT_EQ(server.get(server.adminPort, "/health/live")->body, "live\n");
  const auto ready = server.get(server.adminPort, "/health/ready");
  EXPECT_EQ(ready->status, 200);
  EXPECT_EQ(ready->body, "ready\n");
  for (const char* path : {"/health/ready", "/metrics"})
    EXPECT_EQ(server.get(server.process.port(), path)->status, 404);

  RawConnection open(server.process.port());
  GameClient client(server.process.port());
  for (int n = 1; n <= 3; ++n) ASSERT_EQ(client.callRaw("/login", loginBody(n)).code, 0);
  httplib::Client raw("127.0.0.1", server.process.port());
  EXPECT_EQ(raw.Post("/kwo/nothing", "x", "text/plain")->status, 404);

  const std::string metrics = server.get(server.adminPort, "/metrics")->body;
  for (const char* line :
       {"updraft_requests_total{route=\"/login\",code=\"0\"} 3\n",
        "updraft_request_duration_seconds_count{route=\"/login\",code=\"0\"} 3\n",
        "updraft_request_duration_seconds_bucket{route=\"/login\",code=\"0\",le=\"+Inf\"} 3\n",
        "updraft_http_refusals_total{status=\"404\",cause=\"no such route\"} 3\n",
        "updraft_board_entries{board=\"gold\"} 3\n", "updraft_board_entries{board=\"score\"} 0\n",
        "updraft_group_commit_batch_size_count ", "updraft_group_commit_sync_seconds_bucket{le=\"0.001\"} ",
        "# TYPE updraft_request_duration_seconds histogram\n", "updraft_ready 1\n"}) {
    EXPECT_NE(metrics.find(line), std::string::npos) << line << " in\n" << metrics;
  }
  // At least the one connection held open while the metrics are asked for (the clients' own
  // may not have closed yet).
  const auto gauge = metrics.find("\nupdraft_open_connections ");
  ASSERT_NE(gauge, std::string::npos) << metrics;
  EXPECT_GE(std::stoi(metrics.substr(gauge + std::string("\nupdraft_open_connections ").size())), 1) << metrics;
}

// SIGTERM with a request half sent: new connections are refused and readiness says so at once,
// the request is answered when the rest of it arrives, and then the program exits cleanly.
TEST(OperationsTest, SigtermStopsAcceptingFinishesTheRequestUnderWayAndExits) {
  TempDir dir;
  ServedWithAdmin server((dir.path() / "u.db").string());
  GameClient idle(server.process.port());
  ASSERT_EQ(idle.callRaw("/login", loginBody(1)).code, 0);

  const std::string body = loginBody(2);
  RawConnection underWay(server.process.port());
  ASSERT_TRUE(underWay.connected());
  ASSERT_TRUE(underWay.send("POST /login HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(body.size()) +
                            "\r\n\r\n" + body.substr(0, 10)));
  // Until its I/O thread has read those bytes the connection counts as idle, and a stop closes idle
  // ones; a loaded machine can take a while to get there.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  server.process.send(SIGTERM);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (server.get(server.adminPort, "/health/ready")->status != 503 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const auto ready = server.get(server.adminPort, "/health/ready");
  EXPECT_EQ(ready->status, 503);
  EXPECT_EQ(ready->body, "stopping\n");
  EXPECT_EQ(server.get(server.adminPort, "/health/live")->status, 200);
  // The listening socket closes on the accept thread, a moment after readiness turns.
  bool accepted = true;
  while ((accepted = RawConnection(server.process.port()).connected()) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_FALSE(accepted) << "new connections were still accepted while stopping";

  ASSERT_TRUE(underWay.send(body.substr(10)));
  const std::string answer = underWay.receiveUntil("\r\n\r\n");
  EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
  EXPECT_NE(answer.find("Connection: close"), std::string::npos) << answer;
  const int status = server.process.wait();
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace

// On every backend (a route suite): the metrics of the harness's own server, with the pools of
// the shared backends when it has them.
TEST(MetricsTest, TheMetricsShowTheRequestsAndThePoolsOfTheBackend) {
  ServerHarness server;
  server.login(1);
  httplib::Client admin("127.0.0.1", server.adminPort());
  const std::string metrics = admin.Get("/metrics")->body;
  EXPECT_NE(metrics.find("updraft_requests_total{route=\"/login\",code=\"0\"} 1\n"), std::string::npos) << metrics;
  EXPECT_NE(metrics.find("updraft_ready 1\n"), std::string::npos) << metrics;
  const auto& backend = TestBackend::current();
  EXPECT_EQ(metrics.find("pool=\"postgresql\",state=\"open\"") != std::string::npos, backend.postgres) << metrics;
  EXPECT_EQ(metrics.find("pool=\"redis\",state=\"in use\"") != std::string::npos, backend.redis) << metrics;
}
