#pragma once
#include <string>

// The player's best run and last run, as input logs in the data folder, for `updraft --replay`.
class RunLogFiles {
 public:
  static constexpr const char* kLastRun = "last-run.udrl";
  static constexpr const char* kBestRun = "best-run.udrl";

  // Keeps the log as the last run, and as the best one when no kept run scored more.
  static void keep(const std::string& logBytes, double score);
  static std::string pathOf(const char* name);
};
