#pragma once

#include "server/ServerSettings.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace updraft::server {

class Metrics;

struct HttpRequest {
  std::string method;
  std::string path;   // without the query
  std::string token;  // the "token" header
  std::string body;
  std::string peer;           // the client's IP address
  bool bodyTooLarge = false;  // the body was cut off at the limit
  // For the web edition's files: what the browser can decode and which copy it holds.
  std::string acceptEncoding;
  std::string ifNoneMatch;
};

struct HttpAnswer {
  int status = 200;
  std::string body;  // sent as "text/plain" when not empty, unless headers name a Content-Type
  std::vector<std::pair<std::string, std::string>> headers = {};
};

struct HttpOptions {
  std::string host = "127.0.0.1";
  int port = 0;  // 0 picks a free port
  std::size_t maxBodyBytes = 64 * 1024;
  ConnectionLimits limits;
  // Told about failures inside the HTTP layer itself; may be empty.
  std::function<void(std::string_view)> log;
  // Counts connections and refusals; may be null.
  Metrics* metrics = nullptr;
};

// HTTP/1.1 on a few I/O threads for any number of keep-alive connections. Every part of a
// request is bounded (line and headers, chunk lines and trailers, body) and refused with a 4xx
// past its bound. Near the connection cap the longest idle connections make room for new ones;
// past it, or past the cap of one source address, a new connection gets 503 and is closed. A
// client too slow to send its request or read its answer is cut off. A HEAD is answered as the
// handler answers it, less the body: its Content-Length is the body's.
class HttpServer {
 public:
  using Handler = std::function<HttpAnswer(const HttpRequest&)>;
  using BlockingTest = std::function<bool(const HttpRequest&)>;

  // Starts listening; throws std::runtime_error when it cannot. Requests for which mayBlock
  // says yes are handled on the handler pool, the others right on the I/O threads.
  HttpServer(const HttpOptions& options, Handler handler, BlockingTest mayBlock);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  int port() const;
  // Stops accepting, closes the idle connections, lets those with a request under way finish
  // it (each answer says the connection closes) for as long as a request may take, then
  // closes what is left; safe to call twice.
  void stop();

 private:
  struct Running;
  std::unique_ptr<Running> running_;
};

}  // namespace updraft::server
