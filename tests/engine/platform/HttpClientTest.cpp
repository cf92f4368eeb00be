/*
 * Sends real requests over loopback sockets and checks that every outcome, answer or failure,
 * reaches the caller through the main thread's queue. A request made by post fills a shared
 * Outcome from its completion, and that completion runs only while the test drains the queue,
 * which frameUntil does in a loop like the game's frames. The server's handler runs apart from the
 * test's thread, so state the two share is atomic or held under a mutex. The later tests cover
 * closing the client with requests still out and writing to a broken connection.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <thread>

#include "engine/core/MainThreadQueue.h"
#include "engine/platform/HttpClient.h"
#include "support/LoopbackServer.h"

namespace {

using engine::HttpClient;
using engine::HttpRequest;

// A loopback port that refuses connections: bound, then closed.
int refusedPort() {
  // The address is zeroed, so the port is 0 and the system picks a free one at the bind. The
  // getsockname call then reads back which one it was, before the close frees it.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

class HttpClientTest : public ::testing::Test {
 protected:
  std::shared_ptr<engine::MainThreadQueue> queue = std::make_shared<engine::MainThreadQueue>();
  LoopbackServer server;

  std::shared_ptr<HttpClient> makeClient(engine::HttpSettings s = {}) { return HttpClient::create(s, queue); }

  // Runs "frames" until the predicate holds or five real seconds pass.
  bool frameUntil(const std::function<bool()>& done) {
    // A steady clock, so a change of the system's time can neither cut the wait short nor stretch
    // it.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      // Drained before the check because completions run inside drain, on this thread. A predicate
      // that reads an Outcome therefore needs no lock.
      queue->drain();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  // What a completion saw. The flag called tells "not answered yet" from a failure, since both
  // have a status of 0.
  struct Outcome {
    bool called = false;
    int readyState = 0, status = 0;
    std::string text, error;
  };
  // Opens and sends one POST and returns at once with an Outcome that is filled in later. The
  // completion holds its own share of the Outcome, so it may run after the caller has let go. The
  // local handle to the request ends with this function, and the answer must arrive all the same.
  std::shared_ptr<Outcome> post(HttpClient& client, const std::string& url, std::string body = "b",
                                std::string token = "t") {
    auto out = std::make_shared<Outcome>();
    auto req = client.createRequest();
    req->open("POST", url);
    req->setRequestHeader("token", std::move(token));
    req->setCompletion([out](const HttpRequest& r) {
      *out = {true, r.getReadyState(), r.getStatus(), r.getResponseText(), r.getErrorText()};
    });
    req->send(std::move(body));
    return out;
  }
};

TEST_F(HttpClientTest, AnswerArrivesOnTheQueueWithStatusAndText) {
  server.respond([](const LoopbackServer::Seen&) { return LoopbackServer::Reply{203, "answer"}; });
  auto client = makeClient();
  auto out = post(*client, server.url() + "/kwo//modify_name_or_icon", "payload");
  // Time for the answer to come in. Without the pause the next check would hold merely because
  // nothing had been received.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(out->called) << "completions run only when the main thread drains its queue";
  ASSERT_TRUE(frameUntil([&] { return out->called; }));
  EXPECT_EQ(out->readyState, HttpRequest::kDone);
  EXPECT_EQ(out->status, 203);
  EXPECT_EQ(out->text, "answer");
  EXPECT_EQ(out->error, "");
  auto seen = server.seen();
  ASSERT_EQ(seen.size(), 1u);
  // The doubled slash must reach the server as written, not folded into one.
  EXPECT_EQ(seen[0].path, "/kwo//modify_name_or_icon");
  EXPECT_EQ(seen[0].body, "payload");
  EXPECT_EQ(seen[0].token, "t");
}

TEST_F(HttpClientTest, RequestsOverlap) {
  // Each answer waits until all four requests are at the server: only overlapping requests
  // can all say so.
  std::mutex m;
  std::condition_variable cv;
  int arrived = 0;
  server.respond([&](const LoopbackServer::Seen&) {
    std::unique_lock lock(m);
    ++arrived;
    cv.notify_all();
    // The wait ends after three seconds, so a client that holds some requests back gets "alone" as
    // its text and fails the comparison, where an endless wait would hang the server.
    bool all = cv.wait_for(lock, std::chrono::seconds(3), [&] { return arrived == 4; });
    return LoopbackServer::Reply{200, all ? "together" : "alone"};
  });
  auto client = makeClient();
  std::vector<std::shared_ptr<Outcome>> outs;
  for (int i = 0; i < 4; ++i) outs.push_back(post(*client, server.url() + "/x"));
  ASSERT_TRUE(frameUntil([&] { return std::all_of(outs.begin(), outs.end(), [](auto& o) { return o->called; }); }));
  for (auto& o : outs) EXPECT_EQ(o->text, "together");
}

TEST_F(HttpClientTest, TransportFailuresArriveAsDoneWithoutStatus) {
  struct Case {
    const char* name;
    std::string url;
    engine::HttpSettings settings;
    LoopbackServer::Reply reply;
    std::string token = "t";
  };
  engine::HttpSettings quick;
  // Shorter than the 800 ms the slow answer takes, so the time-out comes first. The size limit of
  // 1000 bytes is likewise set well below the 5000 of the big answer.
  quick.readTimeoutSeconds = 0.2;
  engine::HttpSettings small;
  small.maxResponseBytes = 1000;
  const std::vector<Case> cases = {
      {"refused", "http://127.0.0.1:" + std::to_string(refusedPort()) + "/login", {}, {}},
      {"read time-out", server.url() + "/slow", quick, {200, "late", std::chrono::milliseconds(800)}},
      {"answer too large", server.url() + "/big", small, {200, std::string(5000, 'A')}},
      {"not a web URL", "ftp://127.0.0.1/login", {}, {}},
      {"no base URL", "/login", {}, {}},
      {"TLS to a plain server", "https://" + server.url().substr(7) + "/login", {}, {}},
      {"header with a line break", server.url() + "/login", {}, {}, "t\r\nX-Injected: 1"},
      {"header with a NUL", server.url() + "/login", {}, {}, std::string("t\0x", 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.respond([&](const LoopbackServer::Seen&) { return c.reply; });
    auto client = makeClient(c.settings);
    auto out = post(*client, c.url, "b", c.token);
    ASSERT_TRUE(frameUntil([&] { return out->called; }));
    EXPECT_EQ(out->readyState, HttpRequest::kDone);
    // Done is reached by failures too, so a status of 0 with an error text is what tells them from
    // an answer.
    EXPECT_EQ(out->status, 0);
    EXPECT_EQ(out->text, "");
    EXPECT_NE(out->error, "");
  }
}

TEST_F(HttpClientTest, UnopenedRequestFailsInALaterFrame) {
  auto client = makeClient();
  bool called = false;
  auto req = client->createRequest();
  req->setCompletion([&](const HttpRequest& r) {
    called = true;
    EXPECT_EQ(r.getStatus(), 0);
  });
  // Sent without open. The failure must not run the completion inside send, where the caller may
  // still be setting things up, but at a later drain like any other result.
  req->send("x");
  EXPECT_FALSE(called);
  ASSERT_TRUE(frameUntil([&] { return called; }));
}

TEST_F(HttpClientTest, ClosingWithRequestsOutDropsTheirCompletions) {
  std::atomic<int> started = 0;
  server.respond([&](const LoopbackServer::Seen&) {
    ++started;
    return LoopbackServer::Reply{200, "too late", std::chrono::milliseconds(1500)};
  });
  auto client = makeClient();
  std::vector<std::shared_ptr<Outcome>> outs;
  for (int i = 0; i < 6; ++i) outs.push_back(post(*client, server.url() + "/x"));  // more than the workers
  // Closing waits until four requests are at the server, so some are truly in flight while others
  // may still be queued. Their answers take 1.5 s, which leaves time to close first.
  ASSERT_TRUE(frameUntil([&] { return started >= 4; }));
  // Gives up the test's only handle to the client. The Outcomes live on in outs, so a completion
  // that still ran would show there.
  client.reset();
  // Whatever reached the queue belongs to a game that is gone.
  for (int i = 0; i < 3; ++i) queue->drain();
  for (auto& o : outs) EXPECT_FALSE(o->called);
}

// A server that closes while a request is still being written (refusing an oversized header)
// must cost the request, not the process: once a client runs, no write to a broken connection
// anywhere in the process raises a signal, whichever library makes it.
TEST_F(HttpClientTest, AWriteToABrokenConnectionNeverKillsTheProcess) {
  // As the game starts: nothing else in it ignores the signal (the test's own server would).
  std::signal(SIGPIPE, SIG_DFL);
  // Made after the signal is set back to its default. The other way round, that line would undo
  // what the client arranges.
  auto client = makeClient();
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  ::close(pair[1]);
  errno = 0;
  // Sent with no flags, so nothing in the call itself holds the signal back. With the default
  // action still in place the process would end here. The cleared errno shows that EPIPE comes
  // from this call.
  EXPECT_EQ(::send(pair[0], "x", 1, 0), -1);
  EXPECT_EQ(errno, EPIPE);
  ::close(pair[0]);
}

}  // namespace
