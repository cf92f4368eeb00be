/*
 * Runs an HTTP server on its own thread and a port chosen by the system, so a test can point a
 * client at url() and inspect what arrived. A POST is recorded first, then answered by the current
 * responder, or with an empty 200 when none is set. The mutex guards the record and the responder,
 * which the test thread and the server's threads share.
 */
#pragma once
#include <httplib.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A tiny HTTP server on 127.0.0.1 for the client's tests: answers every POST with what the test
// asks for and remembers what it was sent.
class LoopbackServer {
 public:
  struct Seen {
    std::string path;
    std::string body;
    std::string contentType;
    // An absent header also reads as an empty token, so this flag tells the two apart.
    bool hasToken = false;
    std::string token;
  };
  struct Reply {
    int status = 200;
    std::string body;
    std::chrono::milliseconds delay{0};
    // When set, the body goes out one byte at a time, this long apart.
    std::chrono::milliseconds trickle{0};
  };
  using Responder = std::function<Reply(const Seen&)>;

  LoopbackServer() {
    server_.set_tcp_nodelay(true);
    server_.Post(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
      Seen seen{req.path, req.body, req.get_header_value("Content-Type"), req.has_header("token"),
                req.get_header_value("token")};
      Responder responder;
      {
        // Copying the responder out lets it run unlocked, so it may itself call seen() or
        // respond() without deadlock.
        std::lock_guard lock(mutex_);
        seen_.push_back(seen);
        responder = responder_;
      }
      Reply reply = responder ? responder(seen) : Reply{};
      if (reply.delay.count() > 0) std::this_thread::sleep_for(reply.delay);
      res.status = reply.status;
      if (reply.trickle.count() == 0) {
        res.set_content(reply.body, "text/plain");
        return;
      }
      // The body is sent after the handler has returned, so the provider owns copies of the text
      // and the pause.
      res.set_content_provider(
          reply.body.size(), "text/plain",
          [body = reply.body, pause = reply.trickle](size_t offset, size_t, httplib::DataSink& sink) {
            std::this_thread::sleep_for(pause);
            return sink.write(body.data() + offset, 1);
          });
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackServer() {
    // stop() ends the listening loop; without it join() would not return.
    server_.stop();
    thread_.join();
  }

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void respond(Responder r) {
    std::lock_guard lock(mutex_);
    responder_ = std::move(r);
  }
  std::vector<Seen> seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  Responder responder_;
  std::vector<Seen> seen_;
};
