/*
 * Collects counters and latency histograms from many threads and renders them as one text page.
 * The count methods build a label string, look up or create the series under it, and add to its
 * atomics without holding the lock. The mutex therefore guards only the shape of the maps, and
 * text holds it shared while walking them. Histograms store separate buckets and add them up only
 * when written.
 */
#include "server/Metrics.h"

#include <charconv>
#include <cmath>
#include <mutex>

namespace updraft::server {

namespace {

const std::vector<double> kLatencyBounds = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 0.5, 1, 2.5};

// The shortest text that reads back as the same number.
std::string number(double value) {
  // The shortest form of a double needs at most 24 characters, so the buffer is large enough and
  // the result's error code needs no check.
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}

// Label values here are routes, codes and fixed causes; quotes and backslashes are escaped anyway.
std::string quoted(std::string_view value) {
  std::string out = "\"";
  for (const char c : value) {
    if (c == '"' || c == '\\') out += '\\';
    // A raw line break would end the sample line early, so it becomes a space.
    out += c == '\n' ? ' ' : c;
  }
  return out + "\"";
}

void header(std::string& out, std::string_view name, std::string_view type, std::string_view help) {
  out.append("# HELP ").append(name).append(" ").append(help).append("\n");
  out.append("# TYPE ").append(name).append(" ").append(type).append("\n");
}

void sample(std::string& out, std::string_view name, std::string_view labels, const std::string& value) {
  out.append(name);
  if (!labels.empty()) out.append("{").append(labels).append("}");
  out.append(" ").append(value).append("\n");
}

}  // namespace

// The array's size is read from the member, not from the parameter, which has been moved from by
// then. This relies on bounds_ being declared before counts_.
Histogram::Histogram(std::vector<double> bounds)
    : bounds_(std::move(bounds)), counts_(new std::atomic<std::uint64_t>[bounds_.size() + 1]) {
  // Runs to the size inclusive because the last slot counts values above every bound.
  for (std::size_t i = 0; i <= bounds_.size(); ++i) counts_[i] = 0;
}

void Histogram::observe(double value) {
  // A value equal to a bound belongs to that bound's bucket. With the latency bounds, 0.001 lands
  // in slot 1 and 0.003 in slot 3 (0.005); 4 seconds passes them all and lands in the last slot.
  std::size_t bucket = 0;
  while (bucket < bounds_.size() && value > bounds_[bucket]) ++bucket;
  counts_[bucket].fetch_add(1, std::memory_order_relaxed);
  count_.fetch_add(1, std::memory_order_relaxed);
  // The sum is kept in whole millionths so that a plain integer add suffices: 0.0123456 adds
  // 12346. Writing divides by 1e6 again.
  sumMicros_.fetch_add(std::llround(value * 1e6), std::memory_order_relaxed);
}

void Histogram::write(std::string& out, std::string_view name, std::string_view labels) const {
  const std::string prefix = labels.empty() ? "" : std::string(labels) + ",";
  const std::string bucket = std::string(name) + "_bucket";
  std::uint64_t cumulative = 0;
  for (std::size_t i = 0; i <= bounds_.size(); ++i) {
    // Each printed bucket includes all smaller ones, as the format demands: slots 2, 0, 3 print as
    // 2, 2, 5.
    cumulative += counts_[i].load(std::memory_order_relaxed);
    const std::string bound = i < bounds_.size() ? number(bounds_[i]) : "+Inf";
    sample(out, bucket, prefix + "le=\"" + bound + "\"", std::to_string(cumulative));
  }
  sample(out, std::string(name) + "_sum", labels, number(static_cast<double>(sumMicros_.load()) / 1e6));
  sample(out, std::string(name) + "_count", labels, std::to_string(count_.load()));
}

Metrics::Requests::Requests() : seconds(kLatencyBounds) {}

// Known labels need only the shared lock. The returned reference stays valid after unlocking,
// since the map owns each series through a pointer and no entry is ever erased.
template <typename Series>
Series& Metrics::series(std::map<std::string, std::unique_ptr<Series>, std::less<>>& family,
                        const std::string& labels) {
  {
    std::shared_lock lock(mutex_);
    const auto found = family.find(labels);
    if (found != family.end()) return *found->second;
  }
  std::unique_lock lock(mutex_);
  // Looked up again because another thread may have added the same labels between the two locks;
  // replacing its series would lose counts and leave its reference dangling.
  auto& slot = family[labels];
  if (!slot) slot = std::make_unique<Series>();
  return *slot;
}

void Metrics::countRequest(std::string_view route, int code, double seconds) {
  // The label text is also the map key, so the same labels must always be written in the same
  // order.
  auto& requests = series(requests_, "route=" + quoted(route) + ",code=\"" + std::to_string(code) + "\"");
  requests.count.fetch_add(1, std::memory_order_relaxed);
  requests.seconds.observe(seconds);
}

void Metrics::countHttpRefusal(int status, std::string_view cause) {
  ++series(httpRefusals_, "status=\"" + std::to_string(status) + "\",cause=" + quoted(cause));
}

void Metrics::countLimitRefusal(std::string_view route, std::string_view limit) {
  ++series(limitRefusals_, "route=" + quoted(route) + ",limit=" + quoted(limit));
}

void Metrics::countBatch(std::size_t requests, double syncSeconds) {
  batchSizes_.observe(static_cast<double>(requests));
  syncSeconds_.observe(syncSeconds);
}

std::string Metrics::text(const std::vector<Gauge>& gauges) const {
  std::string out;
  std::shared_lock lock(mutex_);
  header(out, "updraft_requests_total", "counter", "Requests answered, by route and the game's answer code.");
  for (const auto& [labels, requests] : requests_)
    sample(out, "updraft_requests_total", labels, std::to_string(requests->count.load()));
  header(out, "updraft_request_duration_seconds", "histogram", "Time from a whole request to its answer.");
  for (const auto& [labels, requests] : requests_)
    requests->seconds.write(out, "updraft_request_duration_seconds", labels);
  header(out, "updraft_http_refusals_total", "counter", "Requests and connections refused before any route.");
  for (const auto& [labels, count] : httpRefusals_)
    sample(out, "updraft_http_refusals_total", labels, std::to_string(count->load()));
  header(out, "updraft_limit_refusals_total", "counter", "Requests refused by a limit of their route.");
  for (const auto& [labels, count] : limitRefusals_)
    sample(out, "updraft_limit_refusals_total", labels, std::to_string(count->load()));
  header(out, "updraft_open_connections", "gauge", "Client connections open now.");
  sample(out, "updraft_open_connections", "", std::to_string(openConnections_.load()));
  header(out, "updraft_group_commit_batch_size", "histogram", "Write requests per group commit.");
  batchSizes_.write(out, "updraft_group_commit_batch_size", "");
  header(out, "updraft_group_commit_sync_seconds", "histogram", "Time a group commit takes to become durable.");
  syncSeconds_.write(out, "updraft_group_commit_sync_seconds", "");
  // A header is written only when the name changes, so callers must pass gauges of one name next
  // to each other: names a, a, b give two headers.
  std::string_view last;
  for (const auto& gauge : gauges) {
    if (gauge.name != last) header(out, gauge.name, "gauge", gauge.help);
    last = gauge.name;
    sample(out, gauge.name, gauge.labels, number(gauge.value));
  }
  return out;
}

}  // namespace updraft::server
