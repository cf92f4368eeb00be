#pragma once
#include <algorithm>

// Waits that double from the first to the longest, for trying again what the network dropped.
class Backoff {
 public:
  Backoff(double firstSeconds, double longestSeconds) : first_(firstSeconds), longest_(longestSeconds) {}
  // The wait before the next try.
  double next() {
    const double wait = current_ > 0 ? current_ : first_;
    current_ = std::min(wait * 2, longest_);
    return std::min(wait, longest_);
  }
  void reset() { current_ = 0; }

 private:
  double first_;
  double longest_;
  double current_ = 0;
};
