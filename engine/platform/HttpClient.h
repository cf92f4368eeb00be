#pragma once
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/HttpRequest.h"

namespace httplib {
class Client;
}

namespace engine {

class MainThreadQueue;

struct HttpSettings {
  double connectTimeoutSeconds = 3;
  double readTimeoutSeconds = 5;
  // From send to the whole answer: a server that trickles its answer is cut off here.
  double deadlineSeconds = 10;
  // A bigger answer is cut off and reported as a transport failure.
  std::size_t maxResponseBytes = std::size_t{4} * 1024 * 1024;
  int workers = 4;
};

// A small pool of worker threads that runs HttpRequests ("http://" and "https://" URLs) and
// hands each finished request back through the main-thread queue. Exchanges may overlap. An
// exchange not done by its deadline is cut off and fails like any transport failure.
// Destroying the client (on the main thread) aborts the exchanges under way and joins the
// workers; the completions of unfinished or undelivered requests never run.
class HttpClient : public std::enable_shared_from_this<HttpClient> {
 public:
  static std::shared_ptr<HttpClient> create(const HttpSettings& settings,
                                            const std::shared_ptr<MainThreadQueue>& mainQueue);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  std::shared_ptr<HttpRequest> createRequest();
  const HttpSettings& settings() const { return settings_; }
  // Requests of every client sent and not yet handed to the main-thread queue. The headless
  // driver waits for them, so an answer lands in the frame after its request, run after run.
  static int outstandingRequests();

 private:
  friend class HttpRequest;
  HttpClient(const HttpSettings& settings, const std::shared_ptr<MainThreadQueue>& mainQueue);
  void start();
  void enqueue(std::shared_ptr<HttpRequest> request);
  void workerLoop();
  void perform(HttpRequest& request);

  // Why an exchange ended without an answer, worded alike by every backend (HttpDelivery.cpp).
  enum class Failure { NeverOpened, PastDeadline, TooLarge };
  std::string failureText(Failure failure) const;
  // Marks the request done and hands it to the main thread, where its completion runs once,
  // unless the client is gone by then.
  void deliver(std::shared_ptr<HttpRequest> request);
  // Closes the sockets of the exchanges past their deadline, until they are gone.
  void watchdogLoop();

  struct InFlight {
    std::chrono::steady_clock::time_point deadline;
    bool timedOut = false;
  };

  HttpSettings settings_;
  std::weak_ptr<MainThreadQueue> mainQueue_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<HttpRequest>> jobs_;
  std::condition_variable deadlineWake_;
  std::map<httplib::Client*, InFlight> inFlight_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
  std::thread watchdog_;
};

}  // namespace engine
