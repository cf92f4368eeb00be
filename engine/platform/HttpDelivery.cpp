// How an exchange ends, the same for every HttpClient backend: the failures' words and the
// hand-over to the main thread.
#include "engine/core/MainThreadQueue.h"
#include "engine/platform/HttpClient.h"

namespace engine {

std::string HttpClient::failureText(Failure failure) const {
  switch (failure) {
    case Failure::NeverOpened: return "request was never opened";
    case Failure::PastDeadline: return "no whole answer within " + std::to_string(settings_.deadlineSeconds) + " s";
    case Failure::TooLarge: return "answer larger than " + std::to_string(settings_.maxResponseBytes) + " bytes";
  }
  return {};
}

void HttpClient::deliver(std::shared_ptr<HttpRequest> request) {
  request->readyState_ = HttpRequest::kDone;
  auto queue = mainQueue_.lock();
  if (!queue) return;
  queue->post([client = weak_from_this(), request = std::move(request)] {
    // A client destroyed meanwhile means the game that asked is gone.
    if (client.expired() || !request->completion_) return;
    auto completion = std::move(request->completion_);
    completion(*request);
  });
}

}  // namespace engine
