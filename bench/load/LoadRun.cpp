#include "LoadRun.h"

#include "SeedPlayers.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "config/Base64.h"
#include "config/DeviceIds.h"

// Boost 1.74's Asio uses std::exchange without including it.
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <nlohmann/json.hpp>

#include <atomic>
#include <memory>
#include <mutex>
#include <random>
#include <stdexcept>
#include <thread>

namespace updraft::load {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// A null payload still gives a body: send() dumps it as the JSON text null.
struct RouteRequest {
  std::string path;
  nlohmann::json payload;
};

// What a connection sends for one pick of the mix; new devices come from one shared counter,
// returning players' devices from those seeded.
class RequestMaker {
 public:
  RequestMaker(std::int64_t firstDevice, std::int64_t returningPlayers)
      : nextDevice_(firstDevice), returningPlayers_(returningPlayers) {}

  RouteRequest make(const std::string& route, std::mt19937& random) {
    if (route == "login") return login();
    if (route == "relogin") {
      if (returningPlayers_ <= 0) throw std::invalid_argument("relogin needs --returning N");
      const auto seeded = std::uniform_int_distribution<std::int64_t>(0, returningPlayers_ - 1)(random);
      return {"/login", {{"type", 0}, {"device", kFirstSeededDevice + seeded}, {"icon", "1"}}};
    }
    if (route == "user") return {"/kwo/user", nullptr};
    if (route == "game_over") {
      // A short run's score, within what the server believes of a commit this soon after the last.
      return {"/kwo/game_over", {{"score", std::uniform_int_distribution<int>(1, 100)(random)}, {"gold", 3}}};
    }
    if (route == "shop_buy") return {"/kwo/shop_buy", {{"shopItemId", 1}}};
    if (route == "ranking") {
      return {"/kwo/ranking", {{"type", std::uniform_int_distribution<int>(1, 2)(random)}}};
    }
    if (route == "shop_list") return {"/kwo/shop_list", nullptr};
    if (route == "sign_list") return {"/kwo/sign_list", nullptr};
    throw std::invalid_argument("unknown route " + route);
  }

  RouteRequest login() { return {"/login", {{"type", 0}, {"device", nextDevice_.fetch_add(1)}, {"icon", "1"}}}; }

 private:
  std::atomic<std::int64_t> nextDevice_;
  const std::int64_t returningPlayers_;
};

// Connections that each got one answer and then wait, silent; blocking sockets, opened at once.
class IdleCrowd {
 public:
  IdleCrowd(const tcp::endpoint& server, int count);
  ~IdleCrowd();
  IdleCrowd(const IdleCrowd&) = delete;
  IdleCrowd& operator=(const IdleCrowd&) = delete;
  std::int64_t opened() const { return static_cast<std::int64_t>(fds_.size()); }
  std::int64_t closedByServer() const;

 private:
  std::vector<int> fds_;
};

class Run;

class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(Run& run, asio::io_context& io, unsigned seed);
  void start();

 private:
  // counted is false for the login that only fetches a token: its success adds neither to
  // answered_ nor to latencies_.
  void send(RouteRequest request, bool counted);
  void received(bool counted);
  void next();
  void lost(const std::string& why);

  Run& run_;
  const tcp::endpoint& endpoint_;
  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  http::request<http::string_body> request_;
  http::response<http::string_body> response_;
  std::string token_;
  Clock::time_point sentAt_;
  std::mt19937 random_;
  std::vector<double> latencies_;
  std::int64_t answered_ = 0;
  std::map<std::string, std::int64_t> errors_;
  std::int64_t unanswered_ = 0;

  friend class Run;
};

class Run {
 public:
  explicit Run(const LoadPlan& plan)
      : plan_(plan),
        // Wide device ids, the only ones that make accounts.
        maker_(kFirstWideDevice + (static_cast<std::int64_t>(std::random_device{}()) << 20), plan.returningPlayers),
        endpoints_([&plan] {
          std::vector<tcp::endpoint> endpoints;
          for (const int port : plan.ports) {
            endpoints.emplace_back(asio::ip::make_address(plan.host), static_cast<unsigned short>(port));
          }
          if (endpoints.empty()) throw std::invalid_argument("no port to load");
          return endpoints;
        }()) {
    for (const auto& share : plan.mix) totalWeight_ += share.weight;
    if (totalWeight_ <= 0) throw std::invalid_argument("the route mix is empty");
    for (const auto& share : plan.mix) {
      if (share.name != "login" && share.name != "relogin") needsToken_ = true;
      maker_.make(share.name, scratch_);  // refuses an unknown name before anything starts
    }
  }

  LoadResult go() {
    IdleCrowd idle(endpoints_.front(), plan_.idleConnections);
    asio::io_context io;
    std::vector<std::shared_ptr<Connection>> connections;
    for (int i = 0; i < plan_.connections; ++i) {
      connections.push_back(std::make_shared<Connection>(*this, io, static_cast<unsigned>(i)));
    }
    const auto started = Clock::now();
    end_ = started + plan_.duration;
    for (auto& connection : connections) connection->start();
    std::vector<std::thread> threads;
    for (int i = 0; i < std::max(1, plan_.threads); ++i) threads.emplace_back([&io] { io.run(); });
    for (auto& thread : threads) thread.join();
    LoadResult result;
    result.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    result.idleOpened = idle.opened();
    result.idleEvicted = idle.closedByServer();
    for (auto& connection : connections) {
      result.answered += connection->answered_;
      if (connection->answered_ == 0) ++result.silentConnections;
      result.unanswered += connection->unanswered_;
      for (const auto& [kind, count] : connection->errors_) result.errors[kind] += count;
      result.latenciesMs.insert(result.latenciesMs.end(), connection->latencies_.begin(), connection->latencies_.end());
    }
    return result;
  }

  // Draws a route in proportion to its weight. With login:1 and ranking:3 the ticket is 0 to 3:
  // ticket 0 drops to -1 at login, while ticket 2 drops to 1 there and to -2 at ranking.
  const std::string& pick(std::mt19937& random) const {
    int ticket = std::uniform_int_distribution<int>(0, totalWeight_ - 1)(random);
    for (const auto& share : plan_.mix) {
      if ((ticket -= share.weight) < 0) return share.name;
    }
    return plan_.mix.back().name;
  }

  const LoadPlan& plan_;
  RequestMaker maker_;
  std::vector<tcp::endpoint> endpoints_;
  Clock::time_point end_;
  int totalWeight_ = 0;
  bool needsToken_ = false;
  std::mt19937 scratch_;
};

IdleCrowd::IdleCrowd(const tcp::endpoint& server, int count) {
  const std::string request = "GET /idle HTTP/1.1\r\nHost: x\r\n\r\n";
  for (int i = 0; i < count; ++i) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    // 127.1.x.y: a source address of its own, as a crowd of players would have.
    from.sin_addr.s_addr = htonl((127u << 24) | (1u << 16) | static_cast<unsigned>(1 + i));
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(server.port());
    to.sin_addr.s_addr = htonl(server.address().to_v4().to_uint());
    char answer[512];
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) == 0 &&
        ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0 &&
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size()) &&
        ::recv(fd, answer, sizeof answer, 0) > 0) {
      fds_.push_back(fd);
    } else if (fd >= 0) {
      ::close(fd);
    }
  }
}

IdleCrowd::~IdleCrowd() {
  for (const int fd : fds_) ::close(fd);
}

std::int64_t IdleCrowd::closedByServer() const {
  std::int64_t closed = 0;
  for (const int fd : fds_) {
    char byte;
    if (::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0) ++closed;
  }
  return closed;
}

Connection::Connection(Run& run, asio::io_context& io, unsigned seed)
    : run_(run),
      endpoint_(run.endpoints_[seed % run.endpoints_.size()]),
      stream_(asio::make_strand(io)),
      random_(seed) {}

void Connection::start() {
  stream_.expires_after(run_.plan_.requestTimeout);
  stream_.async_connect(endpoint_, [self = shared_from_this()](beast::error_code error) {
    if (error) return self->lost("connect: " + error.message());
    self->stream_.socket().set_option(tcp::no_delay(true), error);
    if (self->run_.needsToken_ && self->token_.empty()) {
      // Seeded players hold flight to commit; new ones have none banked yet.
      return self->send(self->run_.plan_.returningPlayers > 0 ? self->run_.maker_.make("relogin", self->random_)
                                                              : self->run_.maker_.login(),
                        false);
    }
    self->next();
  });
}

// The end time is checked only here, between requests, so a request already sent is still waited
// for. Returning without a new operation lets the I/O threads run out of work.
void Connection::next() {
  if (Clock::now() >= run_.end_) {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
    return;
  }
  send(run_.maker_.make(run_.pick(random_), random_), true);
}

void Connection::send(RouteRequest route, bool counted) {
  request_ = {http::verb::post, route.path, 11};
  request_.set(http::field::host, run_.plan_.host);
  request_.set(http::field::content_type, "application/json;charset=UTF-8");
  request_.set("token", token_);
  request_.body() = Base64::encode(route.payload.dump());
  request_.prepare_payload();
  response_ = {};
  sentAt_ = Clock::now();
  stream_.expires_after(run_.plan_.requestTimeout);
  http::async_write(stream_, request_, [self = shared_from_this(), counted](beast::error_code error, std::size_t) {
    if (error) return self->lost("send: " + error.message());
    http::async_read(self->stream_, self->buffer_, self->response_,
                     [self, counted](beast::error_code readError, std::size_t) {
                       if (readError) return self->lost("answer: " + readError.message());
                       self->received(counted);
                     });
  });
}

void Connection::received(bool counted) {
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - sentAt_).count();
  if (response_.result_int() != 200) {
    ++errors_["HTTP " + std::to_string(response_.result_int())];
    return lost("");
  }
  const auto text = Base64::decode(response_.body());
  // With exceptions off, text that is not JSON gives a discarded value, which is no object and so
  // ends up as code -1.
  const auto answer = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  const int code = answer.is_object() ? answer.value("code", -1) : -1;
  if (code != 0) {
    ++errors_["code " + std::to_string(code)];
  } else if (!counted) {
    token_ = answer["data"].value("token", "");
  } else {
    ++answered_;
    latencies_.push_back(ms);
  }
  if (response_.keep_alive()) return next();
  // The server ends keep-alive connections when it likes: a client opens the next one.
  beast::error_code ignored;
  stream_.socket().close(ignored);
  // Leftover bytes belong to the old connection and would be read as the start of the next answer.
  buffer_.clear();
  start();
}

// An empty reason means the caller has already counted the error, as received() does for an HTTP
// status, so it does not count as unanswered too.
void Connection::lost(const std::string& why) {
  if (!why.empty()) {
    ++unanswered_;
    ++errors_[why];
  }
  beast::error_code ignored;
  stream_.socket().close(ignored);
}

}  // namespace

LoadResult runLoad(const LoadPlan& plan) { return Run(plan).go(); }

}  // namespace updraft::load
