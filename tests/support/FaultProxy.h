/*
 * Accepts connections on one thread and serves each on a worker thread of its own. The acceptor
 * numbers the connection and asks the plan for its fault; the worker then reads the request,
 * records it and plays the fault, forwarding to the upstream port where the fault calls for it. A
 * mutex guards the state they share with the test. Destruction stops the acceptor first and then
 * waits for the workers.
 */
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// A loopback proxy between the game and its server that breaks chosen requests the ways a phone's
// network does. The game opens one connection per request, so the n-th connection is the n-th
// request (counted from 1).
class FaultProxy {
 public:
  enum class Fault {
    kPass,
    kRefused,         // the connection is reset as it opens: nothing reaches the server
    kResetMidAnswer,  // the server answers; half the answer arrives, then the connection is reset
    kUnavailable,     // a 503 from the proxy: nothing reaches the server
    kStall,           // the request is read, then nothing happens until the stall is over
    kAnswerLost,      // the server applies the request; its answer never comes back
  };
  using Plan = std::function<Fault(int request)>;

  // Entries are added as workers get to them, so concurrent requests may appear out of number
  // order. A refused request has an empty path, and one that could not be read in full uses up a
  // number but leaves no entry.
  struct Seen {
    int request = 0;
    std::string path;
    Fault fault = Fault::kPass;
  };

  FaultProxy(int upstreamPort, std::chrono::milliseconds stall) : upstreamPort_(upstreamPort), stall_(stall) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0) throw std::runtime_error("proxy: no socket");
    const int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // Port 0 lets the system choose a free port; getsockname below reads back which one, for
    // url().
    sockaddr_in address = loopback(0);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 64) != 0)
      throw std::runtime_error("proxy: cannot listen");
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, once the listener and port are set, because the thread uses the listener at
    // once.
    acceptor_ = std::thread([this] { acceptLoop(); });
  }

  ~FaultProxy() {
    {
      std::lock_guard lock(mutex_);
      // Set under the lock so that a stalled worker cannot check the flag, miss the notification
      // and then sleep out its whole stall.
      stopping_ = true;
    }
    wake_.notify_all();
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    // The acceptor is the one that appends to workers_, so it must have ended before the loop
    // below walks the vector.
    acceptor_.join();
    for (auto& worker : workers_) worker.join();
  }
  FaultProxy(const FaultProxy&) = delete;
  FaultProxy& operator=(const FaultProxy&) = delete;

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void setPlan(Plan plan) {
    std::lock_guard lock(mutex_);
    plan_ = std::move(plan);
  }
  // Every request from now on passes.
  void networkBack() {
    setPlan(nullptr);
    wake_.notify_all();
  }
  std::vector<Seen> seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
  }

 private:
  static sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
  }

  void acceptLoop() {
    for (;;) {
      const int client = ::accept(listener_, nullptr, nullptr);
      if (client < 0) return;
      std::lock_guard lock(mutex_);
      if (stopping_) {
        ::close(client);
        return;
      }
      const int request = ++requests_;
      // The fault is fixed here, so a later setPlan affects later connections and not this one.
      // The plan runs with mutex_ held: it must not call setPlan, networkBack or seen, or it would
      // deadlock.
      const Fault fault = plan_ ? plan_(request) : Fault::kPass;
      workers_.emplace_back([this, client, request, fault] { serve(client, request, fault); });
    }
  }

  // Reads one whole request: the head, then as many body bytes as it announces.
  static bool readRequest(int socket, std::string& request) {
    char buffer[4096];
    std::size_t headEnd = std::string::npos;
    std::size_t wanted = 0;
    // Until the head is complete the total is unknown. With the blank line found at offset 120 and
    // a Content-Length of 30, wanted becomes 120 + 4 + 30 = 154 bytes.
    while (headEnd == std::string::npos || request.size() < wanted) {
      pollfd ready{socket, POLLIN, 0};
      // The five seconds limit each wait for more bytes, not the request as a whole.
      if (::poll(&ready, 1, 5000) <= 0) return false;
      const ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
      if (got <= 0) return false;
      request.append(buffer, static_cast<std::size_t>(got));
      if (headEnd == std::string::npos && (headEnd = request.find("\r\n\r\n")) != std::string::npos) {
        std::string head = request.substr(0, headEnd);
        // Header names are case-insensitive. Only this copy is lowercased; the request is
        // forwarded as it came.
        std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
        const auto field = head.find("content-length:");
        wanted = headEnd + 4 + (field == std::string::npos ? 0 : std::stoul(head.substr(field + 15)));
      }
    }
    return true;
  }

  static void sendAll(int socket, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      // send may take just part of the bytes, hence the loop. MSG_NOSIGNAL turns a peer that has
      // gone into an error return instead of a SIGPIPE that would end the test process.
      const ssize_t n = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<std::size_t>(n);
    }
  }

  static void resetAndClose(int socket) {
    // Lingering with a zero timeout makes close send a reset instead of an orderly end of stream.
    linger abort{1, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    ::close(socket);
  }

  // Passes the request to the server and returns its whole answer (the server closes after it).
  std::string exchange(const std::string& request) const {
    const int upstream = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(upstreamPort_);
    std::string answer;
    // If the server cannot be reached, the answer stays empty and the client sees its connection
    // close without a byte.
    if (::connect(upstream, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
      sendAll(upstream, request);
      char buffer[4096];
      for (;;) {
        pollfd ready{upstream, POLLIN, 0};
        if (::poll(&ready, 1, 10000) <= 0) break;
        const ssize_t got = ::recv(upstream, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        answer.append(buffer, static_cast<std::size_t>(got));
        if (answerComplete(answer)) break;
      }
    }
    ::close(upstream);
    return answer;
  }

  // Without a Content-Length this stays false, and exchange reads on until the server closes or
  // ten seconds pass with no data.
  static bool answerComplete(const std::string& answer) {
    const auto headEnd = answer.find("\r\n\r\n");
    if (headEnd == std::string::npos) return false;
    std::string head = answer.substr(0, headEnd);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto field = head.find("content-length:");
    return field != std::string::npos && answer.size() >= headEnd + 4 + std::stoul(head.substr(field + 15));
  }

  // Owns the client socket: each path through here closes it once, either by a reset or by a plain
  // close.
  void serve(int client, int request, Fault fault) {
    if (fault == Fault::kRefused) {
      record(request, "", fault);
      resetAndClose(client);
      return;
    }
    std::string bytes;
    if (!readRequest(client, bytes)) {
      ::close(client);
      return;
    }
    // The path lies between the first two spaces: "POST /kwo/user HTTP/1.1" gives "/kwo/user". It
    // is recorded before the fault is played, so a client that has seen the outcome finds the
    // entry in seen().
    const auto pathStart = bytes.find(' ') + 1;
    record(request, bytes.substr(pathStart, bytes.find(' ', pathStart) - pathStart), fault);
    switch (fault) {
      case Fault::kUnavailable:
        sendAll(client, "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        break;
      case Fault::kStall: {
        std::unique_lock lock(mutex_);
        // The wait releases mutex_, so other requests go on during a stall. Destruction ends it
        // early; either way the client gets a close and no answer.
        wake_.wait_for(lock, stall_, [this] { return stopping_; });
        break;
      }
      // Waits for the server's answer and drops it, so the client's connection closes only after
      // that exchange is over.
      case Fault::kAnswerLost: exchange(bytes); break;
      case Fault::kResetMidAnswer: {
        const std::string answer = exchange(bytes);
        sendAll(client, answer.substr(0, answer.size() / 2));
        resetAndClose(client);
        return;
      }
      default: sendAll(client, exchange(bytes));
    }
    ::close(client);
  }

  void record(int request, std::string path, Fault fault) {
    std::lock_guard lock(mutex_);
    seen_.push_back({request, std::move(path), fault});
  }

  int upstreamPort_;
  std::chrono::milliseconds stall_;
  int listener_ = -1;
  int port_ = 0;
  // Guards the plan, the record, the request counter and the stopping flag; mutable so that the
  // const seen() can lock it.
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  int requests_ = 0;
  Plan plan_;
  std::vector<Seen> seen_;
  std::thread acceptor_;
  std::vector<std::thread> workers_;
};
