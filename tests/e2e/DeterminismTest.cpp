// The same script from the same epoch must replay the same game: identical traces and identical
// final node trees, run after run. Runs the real driver program, headless, without a server.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {
namespace fs = std::filesystem;

// Steers both ways, taps, holds a key, and dumps the tree at the end; the plane meets the walls.
constexpr const char* kScript =
    "0.5 tilt 0.3 0 0 0\n"
    "2 tilt -0.4 0 0 0\n"
    "3.5 tap 375 667\n"
    "4 tilt 0 0 0 0\n"
    "6 key Left:down\n"
    "7 key Left:up\n"
    "9 dump DUMP\n";

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Replay {
  std::string trace, dump;
};

Replay play(const fs::path& dir) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string script = kScript;
  script.replace(script.find("DUMP"), 4, (dir / "dump.json").string());
  std::ofstream(dir / "script.txt") << script;
  const std::string program = std::string(UPDRAFT_BIN_DIR) + "/updraft";
  std::vector<std::string> args = {program, "--headless", "--seconds", "10", "--server", "none",
                                   "--start-scene", "kSceneGame", "--res", UPDRAFT_TEST_RES_DIR,
                                   "--data-dir", (dir / "data").string(), "--trace", (dir / "trace.jsonl").string(),
                                   "--script", (dir / "script.txt").string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  EXPECT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ), 0);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "driver status " << status;
  return {readAll(dir / "trace.jsonl"), readAll(dir / "dump.json")};
}
}  // namespace

TEST(Determinism, SameScriptFromTheFixedEpochReplaysIdentically) {
  const fs::path root = fs::temp_directory_path() / ("updraft-determinism-" + std::to_string(::getpid()));
  const Replay first = play(root / "first");
  const Replay second = play(root / "second");
  // Something must have happened for the comparison to mean anything.
  EXPECT_NE(first.trace.find("\"kind\":\"scene\""), std::string::npos);
  EXPECT_NE(first.trace.find("\"kind\":\"vibrate\""), std::string::npos) << "the plane never hit anything";
  EXPECT_NE(first.dump.find("GameLayer"), std::string::npos);
  EXPECT_EQ(first.trace, second.trace);
  EXPECT_EQ(first.dump, second.dump);
  std::error_code ec;
  fs::remove_all(root, ec);
}
