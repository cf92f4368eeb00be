/*
 * Checks which messages pass the log's threshold and where they end up. The first test catches
 * lines through a sink; the second sets none and captures the process's output streams.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/log/Log.h"

namespace {
using engine::log::Level;

// Level and sink are global. The sink also refers to a list local to the test's loop, so it must
// be gone before anything else logs.
struct LogLevelGuard {
  ~LogLevelGuard() {
    engine::log::setSink({});
    engine::log::setLevel(Level::Info);
  }
};

void logEveryLevel() {
  engine::log::debug("d %d", 1);
  engine::log::info("i %s", "two");
  engine::log::warn("w %.1f", 3.0);
  engine::log::error("e");
}
}  // namespace

TEST(Log, TheLevelDropsEverythingBelowIt) {
  LogLevelGuard guard;
  struct Case {
    Level threshold;
    std::vector<std::string> kept;
  };
  const Case cases[] = {
      {Level::Debug, {"d 1", "i two", "w 3.0", "e"}},
      {Level::Info, {"i two", "w 3.0", "e"}},
      {Level::Warn, {"w 3.0", "e"}},
      {Level::Error, {"e"}},
      {Level::Quiet, {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines;
    engine::log::setSink([&](Level, const std::string& line) { lines.push_back(line); });
    engine::log::setLevel(c.threshold);
    logEveryLevel();
    EXPECT_EQ(lines, c.kept) << "threshold " << static_cast<int>(c.threshold);
  }
}

TEST(Log, InfoGoesToStandardOutputAndTroubleToStandardError) {
  LogLevelGuard guard;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // No level is set here: the debug line is dropped because Info is in force, the level the guard
  // puts back after each test.
  logEveryLevel();
  const std::string err = testing::internal::GetCapturedStderr();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "i two\n");
  EXPECT_EQ(err, "w 3.0\ne\n");
}
