/*
 * Collects a request's parts in its fields until send shares it with the client's queue.
 */
#include "engine/platform/HttpRequest.h"

#include "engine/platform/HttpClient.h"

namespace engine {

void HttpRequest::open(std::string method, std::string url) {
  method_ = std::move(method);
  url_ = std::move(url);
  readyState_ = kOpened;
}

void HttpRequest::setRequestHeader(std::string name, std::string value) {
  headers_.emplace_back(std::move(name), std::move(value));
}

void HttpRequest::send(std::string body) {
  // A repeat send is ignored, even when the first found the client gone.
  if (sent_) return;
  sent_ = true;
  body_ = std::move(body);
  if (auto client = client_.lock()) client->enqueue(shared_from_this());
}

}  // namespace engine
