#include "engine/platform/HttpClient.h"

#include <httplib.h>

#include <csignal>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <optional>
#include <string_view>
#include <thread>

#include "engine/core/MainThreadQueue.h"

namespace engine {
namespace {
// One count for the whole process. A job leaves it in exactly one way: its worker takes it off
// after delivery, or the destructor takes it off while it is still queued.
std::atomic<int>& outstanding() {
  static std::atomic<int> count{0};
  return count;
}
}  // namespace

namespace {

struct SplitUrl {
  std::string origin;  // scheme://host[:port]
  std::string path;    // from the first "/" after the host, kept exactly as given
};

std::optional<SplitUrl> splitUrl(const std::string& url) {
  const auto schemeEnd = url.find("://");
  if (schemeEnd == std::string::npos) return std::nullopt;
  std::string scheme = url.substr(0, schemeEnd);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (scheme != "http" && scheme != "https") return std::nullopt;
  const auto hostStart = schemeEnd + 3;
  const auto pathStart = url.find('/', hostStart);
  const auto hostEnd = pathStart == std::string::npos ? url.size() : pathStart;
  if (hostEnd == hostStart) return std::nullopt;
  return SplitUrl{scheme + "://" + url.substr(hostStart, hostEnd - hostStart),
                  pathStart == std::string::npos ? "/" : url.substr(pathStart)};
}

// A line break (or a NUL) in a header would end it early and let the rest pass for headers of
// its own; the token, for one, comes from the server.
bool headersAreSafe(const HttpRequest::Headers& headers) {
  // The explicit length keeps the NUL in the set; built from the bare literal, the view would end
  // before it.
  constexpr std::string_view kBreaks("\r\n\0", 3);
  auto safe = [&](const std::string& s) { return s.find_first_of(kBreaks) == std::string::npos; };
  return std::all_of(headers.begin(), headers.end(), [&](const auto& h) { return safe(h.first) && safe(h.second); });
}

// A peer that closes while a request is still being written (a refusal of an oversized header,
// say) must cost a failed request, not the process. The HTTP library is compiled with plain
// send() and Linux has no per-socket way to stop the signal, so it is ignored for the whole
// process, before the client's first socket exists; every write then fails with EPIPE instead.
void ignoreBrokenPipes() { std::signal(SIGPIPE, SIG_IGN); }

// Splits seconds into the whole seconds and microseconds httplib takes: 2.5 becomes 2 and 500000.
// Zero and negative settings are raised to one millisecond.
void applyTimeout(double seconds, const std::function<void(time_t, time_t)>& set) {
  const double clamped = std::max(0.001, seconds);
  const auto whole = static_cast<time_t>(std::floor(clamped));
  set(whole, static_cast<time_t>((clamped - static_cast<double>(whole)) * 1e6));
}

}  // namespace

std::shared_ptr<HttpClient> HttpClient::create(const HttpSettings& settings,
                                               const std::shared_ptr<MainThreadQueue>& mainQueue) {
  std::shared_ptr<HttpClient> client(new HttpClient(settings, mainQueue));
  client->start();
  return client;
}

HttpClient::HttpClient(const HttpSettings& settings, const std::shared_ptr<MainThreadQueue>& mainQueue)
    : settings_(settings), mainQueue_(mainQueue) {}

void HttpClient::start() {
  ignoreBrokenPipes();
  const int count = std::max(1, settings_.workers);
  for (int i = 0; i < count; ++i) workers_.emplace_back([this] { workerLoop(); });
  watchdog_ = std::thread([this] { watchdogLoop(); });
}

HttpClient::~HttpClient() {
  {
    // Setting the flag under the mutex means a worker about to sleep cannot miss it. It also
    // settles the race with perform(): an exchange registered earlier gets stop() from the loop
    // below, a later one sees the flag and returns before sending.
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // Queued jobs will never reach the decrement in workerLoop(), so they are taken off here.
    outstanding() -= static_cast<int>(jobs_.size());
    jobs_.clear();
    // Closes the sockets of the exchanges under way so their workers return at once.
    for (auto& [client, flight] : inFlight_) client->stop();
  }
  wake_.notify_all();
  deadlineWake_.notify_all();
  // The threads use the mutex, the conditions and the containers, so they must be joined before
  // those members are destroyed.
  for (auto& worker : workers_) worker.join();
  watchdog_.join();
}

void HttpClient::watchdogLoop() {
  // A socket may not be open yet when the deadline passes (still connecting): try again shortly.
  constexpr auto kRetry = std::chrono::milliseconds(50);
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    const auto now = std::chrono::steady_clock::now();
    auto next = std::chrono::steady_clock::time_point::max();
    for (auto& [client, flight] : inFlight_) {
      if (flight.deadline <= now) {
        flight.timedOut = true;
        client->stop();
        next = std::min(next, now + kRetry);
      } else {
        next = std::min(next, flight.deadline);
      }
    }
    if (next == std::chrono::steady_clock::time_point::max())
      deadlineWake_.wait(lock);
    else
      deadlineWake_.wait_until(lock, next);
  }
}

int HttpClient::outstandingRequests() { return outstanding(); }

// The request gets a weak pointer, so one that outlives its client does not keep the threads
// running.
std::shared_ptr<HttpRequest> HttpClient::createRequest() {
  return std::shared_ptr<HttpRequest>(new HttpRequest(weak_from_this()));
}

void HttpClient::enqueue(std::shared_ptr<HttpRequest> request) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    // The clock starts here, so time spent waiting for a worker counts: with a 10 s deadline, 4 s
    // in the queue leave 6 s for the exchange.
    request->deadline_ = std::chrono::steady_clock::now() +
                         std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                             std::chrono::duration<double>(std::max(0.001, settings_.deadlineSeconds)));
    jobs_.push_back(std::move(request));
    // Counted while the lock is still held, so no worker can take the job and decrement first.
    ++outstanding();
  }
  wake_.notify_one();
}

void HttpClient::workerLoop() {
  for (;;) {
    std::shared_ptr<HttpRequest> request;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      request = std::move(jobs_.front());
      jobs_.pop_front();
    }
    perform(*request);
    deliver(std::move(request));
    // Comes after deliver(), so when the count reaches zero the answers are already posted and a
    // driver that waits for zero finds them in the queue.
    --outstanding();
  }
}

void HttpClient::perform(HttpRequest& request) {
  if (request.method_.empty()) {
    request.errorText_ = failureText(Failure::NeverOpened);
    return;
  }
  const auto url = splitUrl(request.url_);
  if (!url) {
    request.errorText_ = "not an http:// or https:// URL";
    return;
  }
  if (!headersAreSafe(request.headers_)) {
    request.errorText_ = "header with a line break or a NUL";
    return;
  }

  httplib::Client client(url->origin);
  if (!client.is_valid()) {
    request.errorText_ = "cannot reach " + url->origin;
    return;
  }
  client.set_tcp_nodelay(true);
  client.set_keep_alive(false);
  applyTimeout(settings_.connectTimeoutSeconds, [&](time_t s, time_t us) { client.set_connection_timeout(s, us); });
  applyTimeout(settings_.readTimeoutSeconds, [&](time_t s, time_t us) {
    client.set_read_timeout(s, us);
    client.set_write_timeout(s, us);
  });

  httplib::Request req;
  req.method = request.method_;
  req.path = url->path;
  for (const auto& [name, value] : request.headers_) req.headers.emplace(name, value);
  req.body = request.body_;
  bool tooLarge = false;
  req.content_receiver = [&](const char* data, size_t length, uint64_t, uint64_t) {
    if (request.responseText_.size() + length > settings_.maxResponseBytes) {
      tooLarge = true;
      return false;
    }
    request.responseText_.append(data, length);
    return true;
  };

  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    inFlight_.emplace(&client, InFlight{request.deadline_});
  }
  deadlineWake_.notify_one();
  httplib::Response res;
  httplib::Error error = httplib::Error::Success;
  const bool answered = client.send(req, res, error);
  bool timedOut = false;
  {
    std::lock_guard lock(mutex_);
    timedOut = inFlight_.at(&client).timedOut;
    inFlight_.erase(&client);
  }

  if (timedOut) {
    request.responseText_.clear();
    request.errorText_ = failureText(Failure::PastDeadline);
    return;
  }
  if (answered && !tooLarge) {
    request.status_ = res.status;
    return;
  }
  request.responseText_.clear();
  request.errorText_ = tooLarge ? failureText(Failure::TooLarge) : httplib::to_string(error);
}

}  // namespace engine
