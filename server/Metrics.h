#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

namespace updraft::server {

// Counts in fixed buckets, safe to add to from any thread.
class Histogram {
 public:
  explicit Histogram(std::vector<double> bounds);
  void observe(double value);
  // Prometheus text lines of this histogram: `name` with `labels` ("" or `key="value",...`).
  void write(std::string& out, std::string_view name, std::string_view labels) const;

 private:
  const std::vector<double> bounds_;
  std::unique_ptr<std::atomic<std::uint64_t>[]> counts_;  // one per bound, then +Inf
  std::atomic<std::uint64_t> count_{0};
  std::atomic<std::int64_t> sumMicros_{0};
};

// The server's figures for a scraper, in the Prometheus text format: requests by route and
// answer code with their latency, refusals by cause, open connections, group-commit batches
// and their syncs. Labels come from small fixed sets (routes the server has, codes it answers,
// causes named here), never from what a client sends.
class Metrics {
 public:
  // A figure read when scraped (board sizes, pool use).
  struct Gauge {
    std::string name;
    std::string help;
    std::string labels;
    double value = 0;
  };

  void countRequest(std::string_view route, int code, double seconds);
  // A request refused before a route was reached (HTTP status), or by a limit of a route.
  void countHttpRefusal(int status, std::string_view cause);
  void countLimitRefusal(std::string_view route, std::string_view limit);
  void countBatch(std::size_t requests, double syncSeconds);
  void connectionOpened() { ++openConnections_; }
  void connectionClosed() { --openConnections_; }

  std::string text(const std::vector<Gauge>& gauges) const;

 private:
  struct Requests {
    std::atomic<std::uint64_t> count{0};
    Histogram seconds;
    Requests();
  };
  template <typename Series>
  Series& series(std::map<std::string, std::unique_ptr<Series>, std::less<>>& family, const std::string& labels);

  mutable std::shared_mutex mutex_;
  std::map<std::string, std::unique_ptr<Requests>, std::less<>> requests_;
  std::map<std::string, std::unique_ptr<std::atomic<std::uint64_t>>, std::less<>> httpRefusals_;
  std::map<std::string, std::unique_ptr<std::atomic<std::uint64_t>>, std::less<>> limitRefusals_;
  std::atomic<std::int64_t> openConnections_{0};
  Histogram batchSizes_{{1, 2, 4, 8, 16, 32, 64, 128, 256, 512}};
  Histogram syncSeconds_{{0.0005, 0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.25, 1}};
};

}  // namespace updraft::server
