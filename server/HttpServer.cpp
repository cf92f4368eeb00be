#include "server/HttpServer.h"

#include "server/Metrics.h"

// Boost 1.74's Asio uses std::exchange without including it.
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <sched.h>
#include <atomic>
#include <list>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <vector>

namespace updraft::server {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// After a refusal the client may still be sending; reading what it sends for a moment lets it
// see the answer instead of a reset.
constexpr auto kLingerTime = std::chrono::seconds(1);
constexpr std::size_t kReadChunk = 4096;
// The request line and the headers together.
constexpr std::uint32_t kHeadLimit = 8 * 1024;
// What may wait unparsed at once: a head, one chunk line with its extensions, or the trailers
// (which the parser takes whole). The body itself streams through and has its own limit.
constexpr std::size_t kUnparsedLimit = 16 * 1024;

class Session;

// Who holds the connections: how many each source address has open, and the idle ones (waiting
// for a request), longest idle first, so that room is made by closing those.
class ConnectionRegistry {
 public:
  // A session's place in the idle list, guarded by the registry.
  struct IdleMark {
    bool listed = false;
    std::list<std::pair<std::weak_ptr<Session>, IdleMark*>>::iterator entry;
  };
  enum class Admission { Admitted, AddressFull, ServerFull };

  explicit ConnectionRegistry(const ConnectionLimits& limits)
      : maxConnections_(std::max(1, limits.maxConnections)),
        perAddress_(std::max(1, limits.maxConnectionsPerAddress)),
        // Room is made a little before the cap, so a burst of new clients finds it.
        makeRoomAt_(maxConnections_ - maxConnections_ / 20) {}

  // Takes a place for a new connection from the address, closing the longest idle connection
  // when the server is near its cap.
  Admission admit(const std::string& address);
  void leave(const std::string& address);
  void setIdle(IdleMark& mark, const std::shared_ptr<Session>& session);
  void setBusy(IdleMark& mark);
  // Closes every idle connection (when the server stops).
  void closeIdle();
  int open() {
    std::lock_guard lock(mutex_);
    return open_;
  }

 private:
  const int maxConnections_;
  const int perAddress_;
  const int makeRoomAt_;
  std::mutex mutex_;
  int open_ = 0;
  std::unordered_map<std::string, int> openByAddress_;
  std::list<std::pair<std::weak_ptr<Session>, IdleMark*>> idle_;
};

// Everything the connections share.
struct ServerState {
  ServerState(const HttpOptions& config, HttpServer::Handler handle, HttpServer::BlockingTest blocks)
      : options(config),
        handler(std::move(handle)),
        mayBlock(std::move(blocks)),
        registry(config.limits),
        acceptor(acceptIo),
        handlers(static_cast<std::size_t>(std::max(1, config.limits.handlerThreads))) {}

  void accept();
  void log(const std::string& line) const {
    if (options.log) options.log(line);
  }
  // A handler that throws answers 500 rather than ending the process.
  HttpAnswer answerSafely(const HttpRequest& request) const {
    try {
      return handler(request);
    } catch (const std::exception& failure) {
      log(std::string("request handler failed: ") + failure.what());
    } catch (...) {
      log("request handler failed");
    }
    return HttpAnswer{500, {}};
  }

  HttpOptions options;
  HttpServer::Handler handler;
  HttpServer::BlockingTest mayBlock;
  ConnectionRegistry registry;
  std::atomic<int> answersDue{0};
  std::atomic<bool> stopping{false};
  asio::io_context io;
  // The I/O threads run until stopped, even when nothing waits on them but a handler's answer.
  asio::executor_work_guard<asio::io_context::executor_type> keepRunning{io.get_executor()};
  // Accepting has a thread of its own, so new connections never wait behind the requests of
  // the open ones, however busy those keep the I/O threads.
  asio::io_context acceptIo;
  tcp::acceptor acceptor;
  asio::steady_timer acceptRetry{acceptIo};
  std::thread acceptThread;
  asio::thread_pool handlers;
  std::vector<std::thread> ioThreads;
  int port = 0;
  bool stopped = false;
};

// One client connection, from accept to close; its handlers run one at a time on its strand.
class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(ServerState& server, tcp::socket socket)
      : server_(server), stream_(std::move(socket)), buffer_(kUnparsedLimit) {
    beast::error_code ignored;
    const auto remote = stream_.socket().remote_endpoint(ignored);
    if (!ignored) peer_ = remote.address().to_string();
    stream_.socket().set_option(tcp::no_delay(true), ignored);
  }
  ~Session() {
    server_.registry.setBusy(idleMark_);
    if (admitted_) server_.registry.leave(peer_);
    if (admitted_ && server_.options.metrics) server_.options.metrics->connectionClosed();
  }

  void start() {
    // A refused connection takes no place, or refusals lingering would keep the cap full.
    const auto admission = server_.registry.admit(peer_);
    admitted_ = admission == ConnectionRegistry::Admission::Admitted;
    if (!admitted_) {
      count(503, admission == ConnectionRegistry::Admission::AddressFull ? "address full" : "server full");
      return refuse(503);
    }
    if (server_.options.metrics) server_.options.metrics->connectionOpened();
    firstRequestDue_ = std::chrono::steady_clock::now() + server_.options.limits.firstRequestTimeout;
    readNext();
  }

  asio::any_io_executor executor() { return stream_.get_executor(); }

  // Closes the connection to make room, unless a request has begun to arrive meanwhile.
  void makeRoom() {
    asio::post(stream_.get_executor(), [self = shared_from_this()] {
      if (self->waiting_) self->close();
    });
  }

 private:
  // Until its first request has arrived whole, a connection also runs on one short deadline.
  void setDeadline(std::chrono::milliseconds later) {
    const auto due = std::chrono::steady_clock::now() + later;
    stream_.expires_at(served_ == 0 ? std::min(due, firstRequestDue_) : due);
  }

  void readNext() {
    if (server_.stopping) return close();
    parser_.emplace();
    parser_->header_limit(kHeadLimit);
    parser_->body_limit(server_.options.maxBodyBytes);
    if (buffer_.size() > 0) return readHeader();  // the next request came with the last one
    setDeadline(server_.options.limits.idleTimeout);
    waiting_ = true;
    server_.registry.setIdle(idleMark_, shared_from_this());
    // A stop that began meanwhile has closed the idle connections listed before this one.
    if (server_.stopping) return close();
    stream_.async_read_some(buffer_.prepare(kReadChunk),
                            [self = shared_from_this()](beast::error_code error, std::size_t read) {
                              self->waiting_ = false;
                              self->server_.registry.setBusy(self->idleMark_);
                              if (error) return self->close();
                              self->buffer_.commit(read);
                              self->readHeader();
                            });
  }

  void readHeader() {
    setDeadline(server_.options.limits.requestTimeout);
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = shared_from_this()](beast::error_code error, std::size_t) {
                              if (error) return self->failed(error);
                              self->askForBody();
                            });
  }

  // Clients that wait for a go-ahead before sending a body get it.
  void askForBody() {
    if (!beast::iequals(parser_->get()[http::field::expect], "100-continue")) return readBody();
    goAhead_ = {http::status::continue_, parser_->get().version()};
    http::async_write(stream_, goAhead_, [self = shared_from_this()](beast::error_code error, std::size_t) {
      if (error) return self->close();
      self->readBody();
    });
  }

  void readBody() {
    http::async_read(stream_, buffer_, *parser_, [self = shared_from_this()](beast::error_code error, std::size_t) {
      if (error) return self->failed(error);
      self->handle(false);
    });
  }

  void failed(beast::error_code error) {
    if (error == http::error::body_limit) return handle(true);
    // Too long a head, chunk line or set of trailers.
    if (error == http::error::header_limit || error == http::error::buffer_overflow) {
      count(431, "head too large");
      return refuse(431);
    }
    // A broken request gets 400; a connection that closed or timed out just ends.
    if (error.category() == make_error_code(http::error::body_limit).category() &&
        error != http::error::end_of_stream) {
      count(400, "malformed");
      return refuse(400);
    }
    if (error == beast::error::timeout) count(408, "too slow");
    close();
  }

  void count(int status, std::string_view cause) const {
    if (server_.options.metrics) server_.options.metrics->countHttpRefusal(status, cause);
  }

  void handle(bool bodyTooLarge) {
    ++served_;
    auto& message = parser_->get();
    HttpRequest request;
    request.method = std::string(message.method_string());
    const auto target = message.target();
    request.path = std::string(target.substr(0, target.find('?')));
    request.token = std::string(message["token"]);
    request.acceptEncoding = std::string(message[http::field::accept_encoding]);
    request.ifNoneMatch = std::string(message[http::field::if_none_match]);
    if (!bodyTooLarge) request.body = std::move(message.body());
    request.peer = peer_;
    request.bodyTooLarge = bodyTooLarge;
    // A stopping server answers what it has begun and keeps no connection for more.
    keepAlive_ = !bodyTooLarge && message.keep_alive() && !server_.stopping;
    headOnly_ = message.method() == http::verb::head;
    // Skipping the hop to the pool and back matters for the quick requests.
    if (!server_.mayBlock(request)) return answer(server_.answerSafely(request));
    ++server_.answersDue;
    asio::post(server_.handlers, [self = shared_from_this(), request = std::move(request)] {
      auto result = self->server_.answerSafely(request);
      asio::post(self->stream_.get_executor(), [self, result = std::move(result)]() mutable {
        self->answer(std::move(result));
        --self->server_.answersDue;
      });
    });
  }

  void refuse(int status) {
    keepAlive_ = false;
    headOnly_ = false;
    answer(HttpAnswer{status, {}});
  }

  void answer(HttpAnswer result) {
    response_ = {};
    response_.version(11);
    response_.result(static_cast<unsigned>(result.status));
    if (!result.body.empty()) response_.set(http::field::content_type, "text/plain");
    for (auto& [name, value] : result.headers) response_.set(name, value);
    // A HEAD is answered as its GET would be, without the body: the length is the GET's.
    const auto length = result.body.size();
    if (headOnly_) result.body.clear();
    response_.body() = std::move(result.body);
    response_.keep_alive(keepAlive_);
    response_.prepare_payload();
    if (headOnly_) response_.content_length(length);
    stream_.expires_after(server_.options.limits.requestTimeout);
    http::async_write(stream_, response_, [self = shared_from_this()](beast::error_code error, std::size_t) {
      if (error) return self->close();
      if (!self->keepAlive_) return self->linger();
      self->readNext();
    });
  }

  void linger() {
    beast::error_code ignored;
    // Only the sending side ends here: the client sees that the answer is complete while its own
    // bytes can still come in.
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    stream_.expires_after(kLingerTime);
    drain();
  }

  // Throws away whatever arrives. The deadline set in linger is not renewed, so a client that
  // keeps sending is cut off after one second in all.
  void drain() {
    buffer_.clear();
    stream_.async_read_some(buffer_.prepare(kReadChunk),
                            [self = shared_from_this()](beast::error_code error, std::size_t) {
                              if (error) return self->close();
                              self->drain();
                            });
  }

  // Errors are ignored because the other side may have closed first. No new operation is started,
  // so the session is destroyed when the last callback lets go of it.
  void close() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream_.close();
  }

  ServerState& server_;
  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  http::response<http::empty_body> goAhead_;
  http::response<http::string_body> response_;
  std::string peer_;
  ConnectionRegistry::IdleMark idleMark_;
  std::chrono::steady_clock::time_point firstRequestDue_;
  std::int64_t served_ = 0;
  bool waiting_ = false;  // for the first byte of a request
  bool keepAlive_ = true;
  bool headOnly_ = false;  // the request under way is a HEAD
  bool admitted_ = false;
};

ConnectionRegistry::Admission ConnectionRegistry::admit(const std::string& address) {
  std::shared_ptr<Session> longestIdle;
  bool madeRoom = false;
  {
    std::lock_guard lock(mutex_);
    int& ofAddress = openByAddress_[address];
    if (ofAddress >= perAddress_) return Admission::AddressFull;
    if (open_ >= makeRoomAt_ && !idle_.empty()) {
      auto& [session, mark] = idle_.front();
      longestIdle = session.lock();
      mark->listed = false;
      idle_.pop_front();
      madeRoom = true;
    }
    if (open_ >= maxConnections_ && !madeRoom) {
      if (ofAddress == 0) openByAddress_.erase(address);
      return Admission::ServerFull;
    }
    ++ofAddress;
    ++open_;
  }
  if (longestIdle) longestIdle->makeRoom();
  return Admission::Admitted;
}

void ConnectionRegistry::leave(const std::string& address) {
  std::lock_guard lock(mutex_);
  --open_;
  const auto found = openByAddress_.find(address);
  if (found != openByAddress_.end() && --found->second <= 0) openByAddress_.erase(found);
}

void ConnectionRegistry::setIdle(IdleMark& mark, const std::shared_ptr<Session>& session) {
  std::lock_guard lock(mutex_);
  if (mark.listed) return;
  mark.entry = idle_.emplace(idle_.end(), session, &mark);
  mark.listed = true;
}

void ConnectionRegistry::setBusy(IdleMark& mark) {
  std::lock_guard lock(mutex_);
  if (!mark.listed) return;
  idle_.erase(mark.entry);
  mark.listed = false;
}

void ConnectionRegistry::closeIdle() {
  std::vector<std::shared_ptr<Session>> idle;
  {
    std::lock_guard lock(mutex_);
    for (auto& [session, mark] : idle_) {
      if (auto held = session.lock()) idle.push_back(std::move(held));
      mark->listed = false;
    }
    idle_.clear();
  }
  for (const auto& session : idle) session->makeRoom();
}

// One I/O thread per core the process may run on.
int coresToUse() {
  cpu_set_t cores;
  if (sched_getaffinity(0, sizeof cores, &cores) != 0) return 4;
  return std::max(1, CPU_COUNT(&cores));
}

void ServerState::accept() {
  acceptor.async_accept(asio::make_strand(io), [this](beast::error_code error, tcp::socket socket) {
    if (error == asio::error::operation_aborted || !acceptor.is_open()) return;
    if (error) {
      // Out of descriptors, most likely: let some connections end before trying again.
      acceptRetry.expires_after(std::chrono::milliseconds(50));
      acceptRetry.async_wait([this](beast::error_code) { accept(); });
      return;
    }
    // Started on its own strand, among the I/O threads.
    auto session = std::make_shared<Session>(*this, std::move(socket));
    asio::post(session->executor(), [session] { session->start(); });
    accept();
  });
}

}  // namespace

struct HttpServer::Running : ServerState {
  using ServerState::ServerState;
};

HttpServer::HttpServer(const HttpOptions& options, Handler handler, BlockingTest mayBlock)
    : running_(std::make_unique<Running>(options, std::move(handler), std::move(mayBlock))) {
  auto& acceptor = running_->acceptor;
  try {
    tcp::resolver resolver(running_->io);
    const auto endpoint =
        resolver.resolve(options.host, std::to_string(options.port), tcp::resolver::passive).begin()->endpoint();
    acceptor.open(endpoint.protocol());
    acceptor.set_option(tcp::acceptor::reuse_address(true));
    acceptor.bind(endpoint);
    // Bursts of new clients wait in the kernel's queue rather than being dropped.
    acceptor.listen(asio::socket_base::max_listen_connections);
  } catch (const boost::system::system_error& failure) {
    throw std::runtime_error("cannot listen on " + options.host + ":" + std::to_string(options.port) + ": " +
                             failure.what());
  }
  running_->port = acceptor.local_endpoint().port();
  running_->accept();
  running_->acceptThread = std::thread([state = running_.get()] {
    // As on the I/O threads: a failure drops what it was doing and accepting goes on.
    for (;;) {
      try {
        state->acceptIo.run();
        return;
      } catch (const std::exception& failure) {
        state->log(std::string("accepting failed: ") + failure.what());
      }
    }
  });
  const int ioThreads = options.limits.ioThreads > 0 ? options.limits.ioThreads : coresToUse();
  for (int i = 0; i < ioThreads; ++i) {
    running_->ioThreads.emplace_back([state = running_.get()] {
      // Nothing a client sends may end the process: a failure that escapes a connection's
      // handler drops that connection (its handler is gone) and the loop goes on.
      for (;;) {
        try {
          state->io.run();
          return;
        } catch (const std::exception& failure) {
          state->log(std::string("connection handler failed: ") + failure.what());
        }
      }
    });
  }
}

HttpServer::~HttpServer() { stop(); }

int HttpServer::port() const { return running_->port; }

void HttpServer::stop() {
  auto& running = *running_;
  if (running.stopped) return;
  running.stopped = true;
  running.stopping = true;
  asio::post(running.acceptIo, [&running] {
    beast::error_code ignored;
    running.acceptor.close(ignored);
    running.acceptRetry.cancel();
  });
  running.acceptThread.join();
  running.registry.closeIdle();
  // Requests under way arrive whole, are answered and their connections close; one that takes
  // longer than a request may is cut off with the rest.
  const auto deadline = std::chrono::steady_clock::now() + running.options.limits.requestTimeout + kLingerTime;
  while (running.registry.open() > 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  running.handlers.join();
  while (running.answersDue > 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  running.io.stop();
  for (auto& thread : running.ioThreads) thread.join();
}

}  // namespace updraft::server
