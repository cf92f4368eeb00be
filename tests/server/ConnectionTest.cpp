// The HTTP layer under many, slow, pipelined and surplus connections.
#include "RawConnection.h"
#include "ServerHarness.h"
#include "config/Base64.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

using nlohmann::json;
using namespace updraft::server;
using namespace updraft::server::test;

namespace {

std::string post(const std::string& path, const std::string& body, const std::string& extraHeaders = "") {
  return "POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" +
         extraHeaders + "\r\n" + body;
}

// The body for calls that carry no parameters: the JSON text null in Base64, which is eight
// characters long.
const std::string kNullBody = Base64::encode("null");

TEST(ConnectionTest, FiveHundredOpenConnectionsWithAHundredActiveAreAllAnswered) {
  // Five hundred players would come from many addresses; here all come from loopback, and a
  // client's closed connection may still be counted for a moment after it opens the next one.
  ConnectionLimits limits;
  limits.maxConnectionsPerAddress = limits.maxConnections;
  ServerHarness server(ServerHarness::openLimits(), limits);
  std::vector<std::unique_ptr<RawConnection>> idle;
  for (int i = 0; i < 400; ++i) {
    idle.push_back(std::make_unique<RawConnection>(server.port()));
    ASSERT_TRUE(idle.back()->connected());
    // A connection must bring its first request soon; after that it may wait.
    ASSERT_TRUE(idle.back()->send(post("/kwo/user", kNullBody)));
  }
  for (auto& connection : idle) {
    ASSERT_NE(connection->receiveUntil("\r\n\r\n").find("HTTP/1.1 200"), std::string::npos);
    connection->forgetReceived();
  }
  constexpr int kActive = 100;
  constexpr int kCallsEach = 10;
  std::atomic<int> answered{0};
  std::vector<std::thread> clients;
  for (int c = 0; c < kActive; ++c) {
    clients.emplace_back([&, c] {
      GameClient client(server.port());
      const auto login =
          client.call("/login", {{"type", 0}, {"device", ServerHarness::wideDevice(1000 + c)}, {"icon", "1"}});
      const std::string token = login.data.value("token", "");
      for (int i = 0; i < kCallsEach; ++i) {
        const bool writes = i % 2 == 0;
        const auto reply = writes ? client.call("/kwo/game_over", {{"score", 0}, {"gold", 0}}, token)
                                  : client.call("/kwo/ranking", {{"type", 1}}, token);
        if (reply.code == 0) ++answered;
      }
    });
  }
  for (auto& client : clients) client.join();
  EXPECT_EQ(answered, kActive * kCallsEach);
  // The idle ones are still served.
  for (auto& connection : idle) ASSERT_TRUE(connection->send(post("/kwo/user", kNullBody)));
  for (auto& connection : idle) {
    EXPECT_NE(connection->receiveUntil("\r\n\r\n").find("HTTP/1.1 200 OK"), std::string::npos);
  }
}

TEST(ConnectionTest, ASlowClientIsCutOffWhileOthersAreServed) {
  ConnectionLimits limits;
  // The request is about 100 bytes long. At up to 40 ms a byte it would need some four seconds, so
  // the limit strikes after roughly 15 bytes, well before the end.
  limits.requestTimeout = std::chrono::milliseconds(600);
  ServerHarness server(ServerHarness::openLimits(), limits);
  const Player player = server.login(1);
  RawConnection slow(server.port());
  const std::string request = post("/kwo/user", kNullBody, "token: " + player.token + "\r\n");
  std::size_t sent = 0;
  int served = 0;
  // One byte at a time, each followed by a request of a prompt client, until the server hangs up.
  while (sent < request.size() && slow.send(request.substr(sent, 1))) {
    ++sent;
    if (server.call("/kwo/user", nullptr, player).code == 0) ++served;
    // Serves both as the pause between bytes and as the read that notices the server closing.
    slow.receiveUntil("\r\n", std::chrono::milliseconds(40));
    if (slow.closedByServer()) break;
  }
  EXPECT_TRUE(slow.closedByServer());
  EXPECT_LT(sent, request.size());
  EXPECT_EQ(slow.receiveUntil("HTTP/1.1").find("HTTP/1.1 200"), std::string::npos);
  // Every byte sent was paired with one call, so equal counts mean that no prompt request failed
  // meanwhile.
  EXPECT_EQ(served, static_cast<int>(sent));
}

TEST(ConnectionTest, PastTheCapWithNoneIdleANewConnectionIsRefusedWith503) {
  ConnectionLimits limits;
  limits.maxConnections = 3;
  ServerHarness server(ServerHarness::openLimits(), limits);  // its own client holds no connection until it calls
  std::vector<std::unique_ptr<RawConnection>> held;
  const std::string request = post("/kwo/user", kNullBody);
  for (int i = 0; i < 3; ++i) {
    // Each in the middle of a request, so none of them is idle.
    held.push_back(std::make_unique<RawConnection>(server.port()));
    ASSERT_TRUE(held.back()->send(request.substr(0, request.size() - 2)));
  }
  // Until the server has read their first bytes they count as idle, and would make room.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  RawConnection surplus(server.port());
  const auto refusal = surplus.receiveUntil("\r\n\r\n");
  EXPECT_EQ(refusal.rfind("HTTP/1.1 503", 0), 0u) << refusal;
  EXPECT_NE(refusal.find("Connection: close"), std::string::npos) << refusal;
  surplus.receiveUntil("never");
  EXPECT_TRUE(surplus.closedByServer());

  held.pop_back();
  // The freed place goes to the next client.
  std::string answer;
  for (int attempt = 0; attempt < 50 && answer.find("HTTP/1.1 200") == std::string::npos; ++attempt) {
    RawConnection next(server.port());
    next.send(post("/kwo/user", kNullBody));
    answer = next.receiveUntil("\r\n\r\n");
    if (answer.find("HTTP/1.1 200") == std::string::npos) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_NE(answer.find("HTTP/1.1 200"), std::string::npos);
}

struct RawExchange {
  const char* name;
  std::string sent;
  std::vector<std::string> answers;  // status lines expected, in order
  // Whether the server hangs up by itself after the last answer.
  bool closes;
};

TEST(ConnectionTest, RawExchangesGetTheirAnswers) {
  ServerHarness server;
  const std::vector<RawExchange> exchanges = {
      {"two pipelined requests",
       post("/kwo/user", kNullBody) + post("/kwo/nothing", kNullBody),
       {"HTTP/1.1 200", "HTTP/1.1 404"},
       false},
      {"a query after the path", post("/kwo/user?x=1", kNullBody), {"HTTP/1.1 200"}, false},
      {"a client asking to close", post("/kwo/user", kNullBody, "Connection: close\r\n"), {"HTTP/1.1 200"}, true},
      {"not HTTP", "HELLO\r\n\r\n", {"HTTP/1.1 400"}, true},
      {"a length that is not a number", "POST /kwo/user HTTP/1.1\r\nContent-Length: x\r\n\r\n", {"HTTP/1.1 400"}, true},
  };
  for (const auto& exchange : exchanges) {
    RawConnection connection(server.port());
    ASSERT_TRUE(connection.send(exchange.sent)) << exchange.name;
    std::string received;
    for (const auto& status : exchange.answers) {
      received = connection.receiveUntil(status);
      EXPECT_NE(received.find(status), std::string::npos) << exchange.name << ": " << received;
    }
    if (exchange.closes) {
      connection.receiveUntil("never");
      EXPECT_TRUE(connection.closedByServer()) << exchange.name;
    } else {
      EXPECT_FALSE(connection.closedByServer()) << exchange.name;
    }
  }
}

TEST(ConnectionTest, TheBodyFollowsTheGoAhead) {
  ServerHarness server;
  const Player player = server.login(1);
  RawConnection connection(server.port());
  const std::string request = post("/kwo/user", kNullBody, "token: " + player.token + "\r\nExpect: 100-continue\r\n");
  // Sends the headers alone and holds back the body, which is the tail of the request.
  connection.send(request.substr(0, request.size() - kNullBody.size()));
  EXPECT_NE(connection.receiveUntil("HTTP/1.1 100 Continue\r\n\r\n").find("100 Continue"), std::string::npos);
  connection.send(kNullBody);
  // Waits for the full final status, because the earlier 100 Continue is still in the collected
  // text.
  const auto answer = connection.receiveUntil("HTTP/1.1 200 OK");
  EXPECT_NE(answer.find("HTTP/1.1 200 OK"), std::string::npos) << answer;
}

// A chunked request whose chunk line or trailers are as given.
std::string chunked(const std::string& chunkLine, const std::string& trailers) {
  return "POST /kwo/user HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n" + chunkLine + "\r\n" + kNullBody +
         "\r\n0\r\n" + trailers + "\r\n";
}

std::string manyTrailers(int count, std::size_t valueBytes) {
  std::string trailers;
  for (int i = 0; i < count; ++i) trailers += "t" + std::to_string(i) + ": " + std::string(valueBytes, 'v') + "\r\n";
  return trailers;
}

struct OversizedRequest {
  const char* what;
  std::string sent;
  const char* status;
};

TEST(ConnectionTest, EveryPartOfARequestIsBoundedAndRefusedWithA4xxWhileTheServerLivesOn) {
  ServerHarness server;
  const std::string hex = [] {
    char text[16];
    std::snprintf(text, sizeof text, "%zx", kNullBody.size());
    return std::string(text);
  }();
  const OversizedRequest requests[] = {
      {"a request line of 10 KB", post("/kwo/user?" + std::string(10'000, 'q'), kNullBody), "HTTP/1.1 431"},
      {"a header value of 60 KB", post("/kwo/user", kNullBody, "x: " + std::string(60'000, 'h') + "\r\n"),
       "HTTP/1.1 431"},
      {"a header name of 65,535 bytes", post("/kwo/user", kNullBody, std::string(65'535, 'n') + ": 1\r\n"),
       "HTTP/1.1 431"},
      {"2,000 small headers", post("/kwo/user", kNullBody, manyTrailers(2'000, 4)), "HTTP/1.1 431"},
      {"a trailer value of 65,534 bytes", chunked(hex, "x: " + std::string(65'534, 't') + "\r\n"), "HTTP/1.1 431"},
      {"a trailer name of 65,535 bytes", chunked(hex, std::string(65'535, 'n') + ": 1\r\n"), "HTTP/1.1 431"},
      {"2,000 trailers of 60 KB", chunked(hex, manyTrailers(2'000, 60'000)), "HTTP/1.1 431"},
      {"a chunk extension of 20 KB", chunked(hex + ";e=" + std::string(20'000, 'e'), ""), "HTTP/1.1 431"},
      {"a body past the limit", post("/kwo/user", std::string(100'000, 'b')), "HTTP/1.1 413"},
      {"chunks past the body limit",
       "POST /kwo/user HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n" +
           [] {
             std::string chunks;
             for (int i = 0; i < 20; ++i) chunks += "1000\r\n" + std::string(4096, 'c') + "\r\n";
             return chunks;
           }(),
       "HTTP/1.1 413"},
      {"a chunk size that overflows",
       "POST /kwo/user HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\nfffffffffffffffffff\r\n", "HTTP/1.1 4"},
      {"small trailers, within bounds", chunked(hex, manyTrailers(10, 10)), "HTTP/1.1 200"},
  };
  for (const auto& request : requests) {
    RawConnection connection(server.port());
    // The server may stop reading and answer before all of it is sent.
    connection.send(request.sent);
    const auto answer = connection.receiveUntil("\r\n\r\n");
    EXPECT_EQ(answer.rfind(request.status, 0), 0u) << request.what << ": " << answer.substr(0, 40);
    // And it still serves everyone.
    EXPECT_EQ(server.client().call("/kwo/user").code, 101) << request.what;
  }
}

TEST(ConnectionTest, OneSourceAddressHoldsOnlyItsShareOfConnections) {
  ConnectionLimits limits;
  limits.maxConnectionsPerAddress = 10;
  ServerHarness server(ServerHarness::openLimits(), limits);
  std::vector<std::unique_ptr<RawConnection>> flood;
  int answered = 0;
  int refused = 0;
  for (int i = 0; i < 15; ++i) {
    flood.push_back(std::make_unique<RawConnection>(server.port(), "127.0.0.2"));
    flood.back()->send(post("/kwo/user", kNullBody));
    const auto answer = flood.back()->receiveUntil("\r\n\r\n");
    if (answer.rfind("HTTP/1.1 200", 0) == 0) ++answered;
    if (answer.rfind("HTTP/1.1 503", 0) == 0) ++refused;
  }
  EXPECT_EQ(answered, 10);
  EXPECT_EQ(refused, 5);
  // Other addresses are not counted against it.
  RawConnection other(server.port(), "127.0.0.3");
  other.send(post("/kwo/user", kNullBody));
  EXPECT_EQ(other.receiveUntil("\r\n\r\n").rfind("HTTP/1.1 200", 0), 0u);
  EXPECT_EQ(server.client().call("/kwo/user").code, 101);
}

TEST(ConnectionTest, NearTheCapTheLongestIdleConnectionsMakeRoom) {
  ConnectionLimits limits;
  limits.maxConnections = 20;  // room is made from the 19th on
  ServerHarness server(ServerHarness::openLimits(), limits);
  std::vector<std::unique_ptr<RawConnection>> idle;
  for (int i = 0; i < 19; ++i) {
    idle.push_back(std::make_unique<RawConnection>(server.port(), "127.0.1." + std::to_string(i + 1)));
    idle.back()->send(post("/kwo/user", kNullBody));
    ASSERT_EQ(idle.back()->receiveUntil("\r\n\r\n").rfind("HTTP/1.1 200", 0), 0u) << i;
    idle.back()->forgetReceived();
    // So that the server has put it back to waiting before the next one comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // Three newcomers take the places of the three that waited longest, and are answered.
  const std::string login =
      Base64::encode(json{{"type", 0}, {"device", ServerHarness::wideDevice(1)}, {"icon", "1"}}.dump());
  std::vector<std::unique_ptr<RawConnection>> newcomers;
  for (int i = 0; i < 3; ++i) {
    auto& newcomer =
        newcomers.emplace_back(std::make_unique<RawConnection>(server.port(), "127.0.0." + std::to_string(i + 2)));
    newcomer->send(post("/login", login));
    EXPECT_EQ(newcomer->receiveUntil("\r\n\r\n").rfind("HTTP/1.1 200", 0), 0u) << i;
  }
  // The ones closed are among those that waited longest (a loaded machine may put two that
  // finished at nearly the same moment back to waiting in either order).
  std::vector<int> closed;
  for (int i = 0; i < 19; ++i) {
    idle[static_cast<std::size_t>(i)]->receiveUntil("never", std::chrono::milliseconds(i < 6 ? 1'000 : 50));
    if (idle[static_cast<std::size_t>(i)]->closedByServer()) closed.push_back(i);
  }
  EXPECT_EQ(closed.size(), 3u);
  for (const int i : closed) EXPECT_LT(i, 6);
}

TEST(ConnectionTest, AConnectionWithoutAWholeRequestSoonIsCut) {
  ConnectionLimits limits;
  limits.firstRequestTimeout = std::chrono::milliseconds(400);
  ServerHarness server(ServerHarness::openLimits(), limits);
  RawConnection silent(server.port());
  RawConnection trickling(server.port());
  RawConnection served(server.port());
  served.send(post("/kwo/user", kNullBody));
  ASSERT_EQ(served.receiveUntil("\r\n\r\n").rfind("HTTP/1.1 200", 0), 0u);
  const std::string request = post("/kwo/user", kNullBody);
  const auto start = std::chrono::steady_clock::now();
  // One byte every 100 ms keeps every read short, yet the request is never whole in time.
  for (std::size_t i = 0; i < request.size() && !trickling.closedByServer(); ++i) {
    trickling.send(request.substr(i, 1));
    trickling.receiveUntil("never", std::chrono::milliseconds(100));
  }
  silent.receiveUntil("never", std::chrono::seconds(2));
  EXPECT_TRUE(silent.closedByServer());
  EXPECT_TRUE(trickling.closedByServer());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  // A connection that has been served may wait for its next request.
  served.receiveUntil("never", std::chrono::milliseconds(200));
  EXPECT_FALSE(served.closedByServer());
}

TEST(ConnectionTest, AFreshLoginIsAnsweredWhileOneAddressFloodsAndManyHoldSilentConnections) {
  ConnectionLimits limits;
  limits.maxConnections = 600;
  limits.maxConnectionsPerAddress = 100;
  ServerHarness server(ServerHarness::openLimits(), limits);
  std::vector<std::unique_ptr<RawConnection>> attack;
  // One address keeps as many keep-alive connections as it may, each having sent a request...
  for (int i = 0; i < 300; ++i) {
    attack.push_back(std::make_unique<RawConnection>(server.port(), "127.0.0.2"));
    attack.back()->send(post("/kwo/user", kNullBody));
  }
  // ...and a hundred addresses open connections that send nothing.
  for (int address = 0; address < 100; ++address) {
    for (int i = 0; i < 8; ++i) {
      attack.push_back(std::make_unique<RawConnection>(server.port(), "127.0.2." + std::to_string(address + 1)));
    }
  }
  const Player fresh = server.login(1);
  EXPECT_GT(fresh.id, 0);
  EXPECT_EQ(server.call("/kwo/user", nullptr, fresh).code, 0);
}

}  // namespace
