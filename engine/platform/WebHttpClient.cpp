// The browser's HttpClient: each exchange is one fetch() on the page's event loop, so there are
// no workers. The deadline covers the whole exchange, as on the desktop; the completion runs on
// the main thread in a later frame, once, answered or failed.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/MainThreadQueue.h"
#include "engine/platform/HttpClient.h"

namespace engine {
namespace {

int outstanding = 0;
int nextExchange = 1;

struct Exchange {
  std::weak_ptr<HttpClient> client;
  // Fills the request in from the fetch's end and hands it to the main thread.
  std::function<void(int status, std::string body, const std::string& error)> finish;
};
std::map<int, Exchange>& exchanges() {
  static std::map<int, Exchange> all;
  return all;
}

// Starts the fetch; its end reaches updraftFetchDone. A deadline that passes aborts it.
// clang-format off
EM_JS(void, startFetch, (int id, const char* method, const char* url, const char* headers, const char* body,
                         int bodyLength, double deadlineMs, double maxBytes), {
  const controller = new AbortController();
  const fetches = Module.updraftFetches = Module.updraftFetches || {};
  fetches[id] = controller;
  let timedOut = false;
  const timer = setTimeout(() => { timedOut = true; controller.abort(); }, deadlineMs);
  const init = {method: UTF8ToString(method), headers: JSON.parse(UTF8ToString(headers)),
                signal: controller.signal, cache: "no-store", credentials: "same-origin"};
  if (bodyLength > 0) init.body = HEAPU8.slice(body, body + bodyLength);
  const finish = (status, bytes, error) => {
    clearTimeout(timer);
    if (!(id in fetches)) return;  // the client went away meanwhile
    delete fetches[id];
    const data = _malloc(Math.max(1, bytes.length));
    HEAPU8.set(bytes, data);
    const errorText = allocateUTF8(error);
    _updraftFetchDone(id, status, data, bytes.length, errorText);
    _free(data);
    _free(errorText);
  };
  const failure = (e) => timedOut ? "deadline" : String(e && e.message || e);
  fetch(UTF8ToString(url), init).then((response) => {
    const length = Number(response.headers.get("Content-Length") || 0);
    if (length > maxBytes) { controller.abort(); return finish(0, new Uint8Array(0), "too large"); }
    return response.arrayBuffer().then((buffer) => {
      if (buffer.byteLength > maxBytes) return finish(0, new Uint8Array(0), "too large");
      finish(response.status, new Uint8Array(buffer), "");
    });
  }).catch((e) => finish(0, new Uint8Array(0), failure(e)));
});
// clang-format on

// clang-format off
EM_JS(void, abortFetch, (int id), {
  const fetches = Module.updraftFetches || {};
  if (fetches[id]) { fetches[id].abort(); delete fetches[id]; }
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void updraftFetchDone(int id, int status, const char* data, int length,
                                                      const char* error) {
  auto it = exchanges().find(id);
  if (it == exchanges().end()) return;
  Exchange exchange = std::move(it->second);
  exchanges().erase(it);
  --outstanding;
  if (!exchange.client.expired()) exchange.finish(status, std::string(data, static_cast<std::size_t>(length)), error);
}

std::shared_ptr<HttpClient> HttpClient::create(const HttpSettings& settings,
                                               const std::shared_ptr<MainThreadQueue>& mainQueue) {
  return std::shared_ptr<HttpClient>(new HttpClient(settings, mainQueue));
}

HttpClient::HttpClient(const HttpSettings& settings, const std::shared_ptr<MainThreadQueue>& mainQueue)
    : settings_(settings), mainQueue_(mainQueue) {}

HttpClient::~HttpClient() {
  // What is under way is aborted; its completion never runs.
  for (auto it = exchanges().begin(); it != exchanges().end();) {
    if (it->second.client.expired()) {
      abortFetch(it->first);
      --outstanding;
      it = exchanges().erase(it);
    } else {
      ++it;
    }
  }
}

int HttpClient::outstandingRequests() { return outstanding; }

std::shared_ptr<HttpRequest> HttpClient::createRequest() {
  return std::shared_ptr<HttpRequest>(new HttpRequest(weak_from_this()));
}

void HttpClient::enqueue(std::shared_ptr<HttpRequest> request) {
  if (request->method_.empty()) {
    // Fails in a later frame, as every transport failure does.
    request->errorText_ = failureText(Failure::NeverOpened);
    deliver(std::move(request));
    return;
  }
  nlohmann::json headers = nlohmann::json::object();
  for (const auto& [name, value] : request->headers_) headers[name] = value;
  const int id = nextExchange++;
  ++outstanding;
  const std::string method = request->method_, url = request->url_;
  const std::string headerText = headers.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  const std::string& body = request->body_;
  auto finish = [this, request](int status, std::string text, const std::string& why) {
    if (why.empty()) {
      request->status_ = status;
      request->responseText_ = std::move(text);
    } else if (why == "deadline") {
      request->errorText_ = failureText(Failure::PastDeadline);
    } else if (why == "too large") {
      request->errorText_ = failureText(Failure::TooLarge);
    } else {
      request->errorText_ = why;
    }
    deliver(request);
  };
  exchanges()[id] = Exchange{weak_from_this(), std::move(finish)};
  startFetch(id, method.c_str(), url.c_str(), headerText.c_str(), body.data(), static_cast<int>(body.size()),
             std::max(0.001, settings_.deadlineSeconds) * 1000, static_cast<double>(settings_.maxResponseBytes));
}

}  // namespace engine
