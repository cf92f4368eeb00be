#include "server/HttpServer.h"

// Boost 1.74's Asio uses std::exchange without including it.
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <atomic>
#include <optional>
#include <stdexcept>
#include <thread>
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

// Everything the connections share.
struct ServerState {
  ServerState(const HttpOptions& config, HttpServer::Handler handle,
              HttpServer::BlockingTest blocks)
      : options(config),
        handler(std::move(handle)),
        mayBlock(std::move(blocks)),
        acceptor(io),
        handlers(static_cast<std::size_t>(std::max(1, config.limits.handlerThreads))) {}

  void accept();

  HttpOptions options;
  HttpServer::Handler handler;
  HttpServer::BlockingTest mayBlock;
  std::atomic<int> connections{0};
  std::atomic<int> answersDue{0};
  std::atomic<bool> stopping{false};
  asio::io_context io;
  tcp::acceptor acceptor;
  asio::steady_timer acceptRetry{io};
  asio::thread_pool handlers;
  std::vector<std::thread> ioThreads;
  int port = 0;
  bool stopped = false;
};

// One client connection, from accept to close; its handlers run one at a time on its strand.
class Session : public std::enable_shared_from_this<Session> {
public:
  Session(ServerState& server, tcp::socket socket)
      : server_(server), stream_(std::move(socket)) {
    // A refused connection takes no place, or refusals lingering would keep the cap full.
    admitted_ = ++server_.connections <= server_.options.limits.maxConnections;
    if (!admitted_) --server_.connections;
    beast::error_code ignored;
    const auto remote = stream_.socket().remote_endpoint(ignored);
    if (!ignored) peer_ = remote.address().to_string();
    stream_.socket().set_option(tcp::no_delay(true), ignored);
  }
  ~Session() {
    if (admitted_) --server_.connections;
  }

  void start() {
    if (!admitted_) {
      keepAlive_ = false;
      return answer(HttpAnswer{503, {}});
    }
    readNext();
  }

private:
  void readNext() {
    if (server_.stopping) return close();
    parser_.emplace();
    parser_->body_limit(server_.options.maxBodyBytes);
    if (buffer_.size() > 0) return readHeader();  // the next request came with the last one
    stream_.expires_after(server_.options.limits.idleTimeout);
    stream_.async_read_some(buffer_.prepare(kReadChunk),
                            [self = shared_from_this()](beast::error_code error, std::size_t read) {
                              if (error) return self->close();
                              self->buffer_.commit(read);
                              self->readHeader();
                            });
  }

  void readHeader() {
    stream_.expires_after(server_.options.limits.requestTimeout);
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
    http::async_write(stream_, goAhead_,
                      [self = shared_from_this()](beast::error_code error, std::size_t) {
                        if (error) return self->close();
                        self->readBody();
                      });
  }

  void readBody() {
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code error, std::size_t) {
                       if (error) return self->failed(error);
                       self->handle(false);
                     });
  }

  void failed(beast::error_code error) {
    if (error == http::error::body_limit) return handle(true);
    // A broken request gets 400; a connection that closed or timed out just ends.
    if (error.category() == make_error_code(http::error::body_limit).category() &&
        error != http::error::end_of_stream) {
      keepAlive_ = false;
      return answer(HttpAnswer{400, {}});
    }
    close();
  }

  void handle(bool bodyTooLarge) {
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
    keepAlive_ = !bodyTooLarge && message.keep_alive();
    // Skipping the hop to the pool and back matters for the quick requests.
    if (!server_.mayBlock(request)) return answer(server_.handler(request));
    ++server_.answersDue;
    asio::post(server_.handlers, [self = shared_from_this(), request = std::move(request)] {
      auto result = self->server_.handler(request);
      asio::post(self->stream_.get_executor(), [self, result = std::move(result)]() mutable {
        self->answer(std::move(result));
        --self->server_.answersDue;
      });
    });
  }

  void answer(HttpAnswer result) {
    response_ = {};
    response_.version(11);
    response_.result(static_cast<unsigned>(result.status));
    if (!result.body.empty()) response_.set(http::field::content_type, "text/plain");
    for (auto& [name, value] : result.headers) response_.set(name, value);
    response_.body() = std::move(result.body);
    response_.keep_alive(keepAlive_);
    response_.prepare_payload();
    stream_.expires_after(server_.options.limits.requestTimeout);
    http::async_write(stream_, response_,
                      [self = shared_from_this()](beast::error_code error, std::size_t) {
                        if (error) return self->close();
                        if (!self->keepAlive_) return self->linger();
                        self->readNext();
                      });
  }

  void linger() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    stream_.expires_after(kLingerTime);
    drain();
  }

  void drain() {
    buffer_.clear();
    stream_.async_read_some(buffer_.prepare(kReadChunk),
                            [self = shared_from_this()](beast::error_code error, std::size_t) {
                              if (error) return self->close();
                              self->drain();
                            });
  }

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
  bool keepAlive_ = true;
  bool admitted_ = false;
};

void ServerState::accept() {
  acceptor.async_accept(asio::make_strand(io), [this](beast::error_code error, tcp::socket socket) {
    if (error == asio::error::operation_aborted || !acceptor.is_open()) return;
    if (error) {
      // Out of descriptors, most likely: let some connections end before trying again.
      acceptRetry.expires_after(std::chrono::milliseconds(50));
      acceptRetry.async_wait([this](beast::error_code) { accept(); });
      return;
    }
    std::make_shared<Session>(*this, std::move(socket))->start();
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
        resolver.resolve(options.host, std::to_string(options.port), tcp::resolver::passive)
            .begin()
            ->endpoint();
    acceptor.open(endpoint.protocol());
    acceptor.set_option(tcp::acceptor::reuse_address(true));
    acceptor.bind(endpoint);
    // Bursts of new clients wait in the kernel's queue rather than being dropped.
    acceptor.listen(asio::socket_base::max_listen_connections);
  } catch (const boost::system::system_error& failure) {
    throw std::runtime_error("cannot listen on " + options.host + ":" +
                             std::to_string(options.port) + ": " + failure.what());
  }
  running_->port = acceptor.local_endpoint().port();
  running_->accept();
  for (int i = 0; i < std::max(1, options.limits.ioThreads); ++i) {
    running_->ioThreads.emplace_back([io = &running_->io] { io->run(); });
  }
}

HttpServer::~HttpServer() { stop(); }

int HttpServer::port() const { return running_->port; }

void HttpServer::stop() {
  auto& running = *running_;
  if (running.stopped) return;
  running.stopped = true;
  running.stopping = true;
  asio::post(running.io, [&running] {
    beast::error_code ignored;
    running.acceptor.close(ignored);
    running.acceptRetry.cancel();
  });
  running.handlers.join();
  // The answers just made are written before the connections go.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (running.answersDue > 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  running.io.stop();
  for (auto& thread : running.ioThreads) thread.join();
}

}  // namespace updraft::server
