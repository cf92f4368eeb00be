// The HTTP layer under many, slow, pipelined and surplus connections.
#include "config/Base64.h"
#include "ServerHarness.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

using nlohmann::json;
using namespace updraft::server;
using namespace updraft::server::test;

namespace {

// A plain TCP connection, for saying exactly what a client sends and when.
class RawConnection {
public:
  // A failed connect is remembered and not thrown, so a test can assert on connected(). Port and
  // address are converted to network byte order, as the socket interface requires.
  explicit RawConnection(int port) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  // Closing here is what frees a server place when a test destroys a connection.
  ~RawConnection() { close(fd_); }

  bool connected() const { return connected_; }
  // MSG_NOSIGNAL turns a write to a closed connection into a plain error, where SIGPIPE would end
  // the whole test program. A partial write counts as failure and is not resumed.
  bool send(const std::string& bytes) {
    return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }
  // What arrives until the text is seen, the server closes, or the wait runs out.
  std::string receiveUntil(const std::string& text, std::chrono::milliseconds wait = std::chrono::seconds(5)) {
    // The deadline is fixed once and each poll gets only the time left, so a server that trickles
    // bytes cannot stretch the wait.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    // The search covers everything received since the connection opened, not only new bytes. Text
    // that arrived during an earlier call is therefore found at once, without reading.
    while (received_.find(text) == std::string::npos && !closedByServer_) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd ready{fd_, POLLIN, 0};
      // A timeout leaves the closed flag untouched, so silence is not mistaken for a hang-up.
      if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
      char chunk[4096];
      const auto got = recv(fd_, chunk, sizeof chunk, 0);
      // Zero is an orderly close and a negative result an error such as a reset. Both count as the
      // server having closed.
      if (got <= 0) {
        closedByServer_ = true;
      } else {
        received_.append(chunk, static_cast<std::size_t>(got));
      }
    }
    return received_;
  }
  // Only receiveUntil updates this, so a test must read from the connection before it asks.
  bool closedByServer() const { return closedByServer_; }

private:
  int fd_;
  bool connected_ = false;
  bool closedByServer_ = false;
  std::string received_;
};

// Each extra header has to bring its own line ending, because the blank line that ends the headers
// is appended directly after them.
std::string post(const std::string& path, const std::string& body, const std::string& extraHeaders = "") {
  return "POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\n" + extraHeaders + "\r\n" + body;
}

// The body for calls that carry no parameters: the JSON text null in Base64, which is eight
// characters long.
const std::string kNullBody = Base64::encode("null");

TEST(ConnectionTest, FiveHundredOpenConnectionsWithAHundredActiveAreAllAnswered) {
  ServerHarness server;
  // Held by pointer because RawConnection owns a descriptor: if the vector copied elements while
  // growing, destroying the old ones would close sockets still in use.
  std::vector<std::unique_ptr<RawConnection>> idle;
  for (int i = 0; i < 400; ++i) {
    idle.push_back(std::make_unique<RawConnection>(server.port()));
    ASSERT_TRUE(idle.back()->connected());
  }
  constexpr int kActive = 100;
  constexpr int kCallsEach = 10;
  // Atomic because a hundred threads add to it.
  std::atomic<int> answered{0};
  std::vector<std::thread> clients;
  for (int c = 0; c < kActive; ++c) {
    clients.emplace_back([&, c] {
      GameClient client(server.port());
      const auto login = client.call("/login", {{"type", 0}, {"device", 1000 + c}, {"icon", "1"}});
      const std::string token = login.data.value("token", "");
      for (int i = 0; i < kCallsEach; ++i) {
        // Half the calls commit and half read the ranking, so storage is written and read at the
        // same time.
        const bool writes = i % 2 == 0;
        const auto reply = writes ? client.call("/kwo/game_over", {{"score", 0}, {"gold", 0}}, token)
                                  : client.call("/kwo/ranking", {{"type", 1}}, token);
        if (reply.code == 0) ++answered;
      }
    });
  }
  for (auto& client : clients) client.join();
  // 100 clients with 10 calls each make 1000. A failed call leaves the count short.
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

TEST(ConnectionTest, PastTheCapANewConnectionIsRefusedWith503) {
  ConnectionLimits limits;
  limits.maxConnections = 3;
  ServerHarness server(ServerHarness::openLimits(), limits);  // its own client holds no connection until it calls
  std::vector<std::unique_ptr<RawConnection>> held;
  for (int i = 0; i < 3; ++i) {
    held.push_back(std::make_unique<RawConnection>(server.port()));
    // A completed connect shows only that the kernel queued the connection. Waiting for an answer
    // proves that the server itself holds it, so all three places are taken before the surplus one
    // arrives.
    ASSERT_TRUE(held.back()->send(post("/kwo/user", kNullBody)));
    EXPECT_NE(held.back()->receiveUntil("\r\n\r\n").find("HTTP/1.1 200"), std::string::npos);
  }
  RawConnection surplus(server.port());
  const auto refusal = surplus.receiveUntil("\r\n\r\n");
  // Searching backwards from position 0 tests that the text starts this way. The refusal comes
  // without the client having sent anything.
  EXPECT_EQ(refusal.rfind("HTTP/1.1 503", 0), 0u) << refusal;
  EXPECT_NE(refusal.find("Connection: close"), std::string::npos) << refusal;
  // The text does not occur in the refusal, so this reads on until the server closes or five
  // seconds pass.
  surplus.receiveUntil("never");
  EXPECT_TRUE(surplus.closedByServer());

  held.pop_back();
  // The freed place goes to the next client.
  std::string answer;
  // The server may notice the closed connection a little later, so a refusal is retried, with
  // pauses adding up to at most about one second.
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
      {"two pipelined requests", post("/kwo/user", kNullBody) + post("/kwo/nothing", kNullBody),
       {"HTTP/1.1 200", "HTTP/1.1 404"}, false},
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

}  // namespace
