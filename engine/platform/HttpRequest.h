#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class HttpClient;

// One HTTP exchange, used like a browser's request object: open with a method and a URL, set
// headers, send a body. The completion runs on the main thread in a later frame, once, whether
// the exchange succeeded or failed. Made by HttpClient::createRequest.
class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
 public:
  // Ready states; a finished exchange (answered or failed) is kDone.
  static constexpr int kUnsent = 0;
  static constexpr int kOpened = 1;
  static constexpr int kDone = 4;
  using Headers = std::vector<std::pair<std::string, std::string>>;
  using Completion = std::function<void(const HttpRequest&)>;

  void open(std::string method, std::string url);
  void setRequestHeader(std::string name, std::string value);
  void setCompletion(Completion completion) { completion_ = std::move(completion); }
  // Queues the exchange on the client's workers; a request that was not opened fails in a later
  // frame like any other transport failure. Once the client is gone nothing is sent or called.
  void send(std::string body);

  const std::string& getMethod() const { return method_; }
  const std::string& getUrl() const { return url_; }
  const Headers& getRequestHeaders() const { return headers_; }
  const std::string& getRequestBody() const { return body_; }
  int getReadyState() const { return readyState_; }
  // 0 when no HTTP answer arrived.
  int getStatus() const { return status_; }
  const std::string& getResponseText() const { return responseText_; }
  // Why the exchange failed at the transport level; empty when an answer arrived.
  const std::string& getErrorText() const { return errorText_; }

 private:
  friend class HttpClient;
  explicit HttpRequest(std::weak_ptr<HttpClient> client) : client_(std::move(client)) {}
  std::weak_ptr<HttpClient> client_;
  std::string method_, url_, body_;
  Headers headers_;
  Completion completion_;
  int readyState_ = kUnsent;
  int status_ = 0;
  std::string responseText_, errorText_;
  bool sent_ = false;
  std::chrono::steady_clock::time_point deadline_;
};

}  // namespace engine
