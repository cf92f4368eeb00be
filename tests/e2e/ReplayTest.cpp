// A run recorded by the real game program replays to its exact result; the recorded logs in
// tests/replay replay on this build (and, through scripts/replay-builds.sh, on every other);
// a log altered by one tilt reading is caught at the tick it parts.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runlog/RunLog.h"

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("updraft-replay-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // The game program with these flags; the exit code, and what it printed.
  int game(const std::string& flags) {
    const std::string command = std::string(UPDRAFT_BIN_DIR) + "/updraft --headless --res " + UPDRAFT_TEST_RES_DIR +
                                " " + flags + " >" + (dir / "out.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    output = readAll(dir / "out.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir;
  std::string output;
};

// Steers both ways by readings and by keys, so the plane meets walls and the run ends.
constexpr const char* kSteering =
    "0.5 tilt 1 0 0 -150\n2 tilt 1 0 0 150\n3.5 tilt 1 0 0 -170\n5 tilt 1 0 0 175\n"
    "7 key Left:down\n8 key Left:up\n10 key Right:down\n11.5 key Right:up\n";

TEST_F(ReplayTest, ARecordedRunReplaysExactlyAndATamperedOnePartsWhereItWasChanged) {
  std::ofstream(dir / "script.txt") << kSteering;
  ASSERT_EQ(game("--seconds 60 --server none --start-scene kSceneGame --data-dir " + (dir / "data").string() +
                 " --script " + (dir / "script.txt").string()),
            0)
      << output;
  const fs::path last = dir / "data" / "last-run.udrl";
  ASSERT_TRUE(fs::exists(last)) << "the game keeps the last run";
  EXPECT_TRUE(fs::exists(dir / "data" / "best-run.udrl")) << "and, as the only one, the best";
  const std::string bytes = readAll(last);
  auto log = runlog::decode(bytes);
  ASSERT_TRUE(log);
  EXPECT_GT(log->ticks, 60u * 5);
  EXPECT_GT(log->result.score, 0);
  EXPECT_FALSE(log->readings.empty());
  EXPECT_LT(bytes.size(), 3000u * (log->ticks / 3600 + 1)) << "a few kB per minute";

  ASSERT_EQ(game("--replay " + last.string() + " --data-dir " + (dir / "replay").string()), 0) << output;
  EXPECT_NE(output.find("replay matches"), std::string::npos) << output;

  // One reading turned a little further: the replay names a tick at or after it.
  runlog::RunLog tampered = *log;
  auto& reading = tampered.readings[tampered.readings.size() / 4];
  reading.tilt = reading.tilt > 0 ? reading.tilt - 30 : reading.tilt + 30;
  std::ofstream(dir / "tampered.udrl", std::ios::binary) << runlog::encode(tampered);
  ASSERT_EQ(game("--replay " + (dir / "tampered.udrl").string() + " --data-dir " + (dir / "replay").string()), 3)
      << output;
  const auto at = output.find("replay differs from tick ");
  ASSERT_NE(at, std::string::npos) << output;
  EXPECT_GE(std::stoul(output.substr(at + 25)), reading.tick) << output;

  // A damaged file is refused before anything flies.
  std::ofstream(dir / "damaged.udrl", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  EXPECT_EQ(game("--replay " + (dir / "damaged.udrl").string()), 2) << output;
  EXPECT_NE(output.find("damaged"), std::string::npos) << output;
}

TEST_F(ReplayTest, ARunFromTheGuideFliesOnTheServersTicketAndCommitsItsLog) {
  // Menu, guide, a run steered into the walls, the result: against the game's own server.
  std::ofstream(dir / "script.txt") << "2.5 tap-picture Login/btn_start.png\n3 tap-picture Guide/bg_guide1.png\n"
                                       "4 tilt 1 0 0 -150\n6 tilt 1 0 0 150\n8 key Left:down\n12 key Left:up\n";
  ASSERT_EQ(game("--seconds 70 --server embedded --ads instant --data-dir " + (dir / "data").string() + " --script " +
                 (dir / "script.txt").string() + " --trace " + (dir / "trace.jsonl").string()),
            0)
      << output;
  std::ifstream trace(dir / "trace.jsonl");
  std::vector<std::string> routes;
  std::string commitLine;
  for (std::string line; std::getline(trace, line);) {
    if (line.find("\"kind\":\"http\"") == std::string::npos) continue;
    const auto at = line.find("\"route\":\"");
    routes.push_back(line.substr(at + 9, line.find('"', at + 9) - at - 9));
    if (routes.back() == "/kwo/game_over") commitLine = line;
  }
  const auto ticket = std::find(routes.begin(), routes.end(), "/kwo/run_start");
  const auto commit = std::find(routes.begin(), routes.end(), "/kwo/game_over");
  ASSERT_NE(commit, routes.end()) << output;
  EXPECT_LT(ticket, commit) << "the ticket comes before the run";
  EXPECT_NE(commitLine.find("\"runId\":"), std::string::npos) << commitLine.substr(0, 300);
  EXPECT_NE(commitLine.find("\"log\":"), std::string::npos);
  EXPECT_NE(commitLine.find("\"code\":\"0\""), std::string::npos) << "the server flew it and credited it";
  // And the run kept in the data folder flies again as it did.
  ASSERT_EQ(game("--replay " + (dir / "data" / "last-run.udrl").string() + " --data-dir " + (dir / "replay").string()),
            0)
      << output;
}

TEST_F(ReplayTest, RecordedLogsReplayToTheirRecordedDigests) {
  // Recorded by the default build; scripts/replay-builds.sh replays the same files on the others.
  int replayed = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(UPDRAFT_TEST_SOURCE_DIR) / "replay")) {
    if (entry.path().extension() != ".udrl") continue;
    ++replayed;
    EXPECT_EQ(game("--replay " + entry.path().string() + " --data-dir " + (dir / "replay").string()), 0)
        << entry.path() << ": " << output;
  }
  EXPECT_GT(replayed, 0);
}

}  // namespace
