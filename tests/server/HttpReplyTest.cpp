// Answers given later, from other threads, or not at all, as the HTTP layer takes them.
#include "server/HttpServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace updraft::server;

namespace {

// Answers "/later" from a thread of its own after a moment, drops the reply of "/dropped", and
// throws right after answering "/answered-then-threw".
class LateHandlers {
 public:
  ~LateHandlers() {
    for (auto& thread : threads_) thread.join();
  }

  void handle(HttpRequest&& request, const HttpReply& reply) {
    if (request.path == "/later") {
      std::lock_guard lock(mutex_);
      threads_.emplace_back([reply, body = request.body] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        reply([body] { return HttpAnswer{200, "later: " + body}; });
      });
    } else if (request.path == "/answered-then-threw") {
      reply.send(HttpAnswer{200, "first"});
      throw std::runtime_error("after the answer");
    }
  }

 private:
  std::mutex mutex_;
  std::vector<std::thread> threads_;
};

TEST(HttpReplyTest, AnAnswerGivenLaterElsewhereOrNeverStillReachesTheClientOnce) {
  LateHandlers handlers;
  HttpOptions options;
  HttpServer server(
      options, [&](HttpRequest&& request, const HttpReply& reply) { handlers.handle(std::move(request), reply); },
      [](const HttpRequest&) { return false; });
  httplib::Client client("127.0.0.1", server.port());
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  for (int i = 0; i < 3; ++i) {
    const auto later = client.Post("/later", std::to_string(i), "text/plain");
    ASSERT_TRUE(later) << i;
    EXPECT_EQ(later->status, 200);
    EXPECT_EQ(later->body, "later: " + std::to_string(i));
  }
  const auto dropped = client.Post("/dropped", "", "text/plain");
  ASSERT_TRUE(dropped);
  EXPECT_EQ(dropped->status, 500);
  const auto threw = client.Post("/answered-then-threw", "", "text/plain");
  ASSERT_TRUE(threw);
  EXPECT_EQ(threw->status, 200);
  EXPECT_EQ(threw->body, "first");
  // The connection goes on serving after all three.
  const auto again = client.Post("/later", "again", "text/plain");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->body, "later: again");
}

}  // namespace
