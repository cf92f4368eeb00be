// The same script from the same epoch must replay the same game: identical traces and identical
// node trees, run after run, and the same as when their digests were pinned. Runs the real driver
// program, headless, without a server.
//
// A change that alters a run (a sound, a contact, a node's place) changes a digest and fails here
// until the digest is renewed on purpose. UPDRAFT_DETERMINISM_KEEP=DIR keeps each script's trace
// and dumps in DIR, to compare with those of the commit before.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {
namespace fs = std::filesystem;

struct FixedScript {
  const char* name;
  double seconds;
  // Lines of the driver's script; "DUMP" stands for a dump file of the test's own.
  std::string lines;
  // What the script's run must show, so that the digest pins something worth pinning.
  std::vector<const char*> traceHas;
  const char* pinnedDigest;
};

// A reading the run acts on: the tilt in degrees, as a phone on the desktop's platform sends it.
std::string tiltAt(double t, double degrees) {
  char line[64];
  std::snprintf(line, sizeof line, "%g tilt 1 0 0 %g\n", t, degrees);
  return line;
}

// Steers hard left and right in turn, never twice alike: bounces, stars, and a trap at 17.5 s.
std::string weave() {
  std::string s;
  for (int i = 0; i < 58; ++i) s += tiltAt(0.5 + 0.5 * i, (i % 2 ? 1 : -1) * (150 + (i * 37) % 29));
  return s + "15 dump DUMP\n29.5 dump DUMP\n";
}

// Swings from wall to wall until a trap destroys the plane; without a server the run ends on the
// result screen.
std::string swing() {
  std::string s;
  for (int i = 0; i < 54; ++i) s += tiltAt(0.5 + 0.7 * i, i % 2 ? -175 : 175);
  return s + "26.8 dump DUMP\n39 dump DUMP\n";
}

const std::vector<FixedScript>& fixedScripts() {
  static const std::vector<FixedScript> scripts = {
      // Readings the run ignores, a tap and a held key: the plane meets the walls on its own.
      {"still",
       10,
       "0.5 tilt 0.3 0 0 0\n"
       "2 tilt -0.4 0 0 0\n"
       "3.5 tap 375 667\n"
       "4 tilt 0 0 0 0\n"
       "6 key Left:down\n"
       "7 key Left:up\n"
       "9 dump DUMP\n",
       {"\"kind\":\"scene\"", "\"kind\":\"vibrate\""},
       "b262a30a4056167f"},
      {"weave", 30, weave(), {"\"ms\":2000", "Music/gold.wav"}, "d86cadc936c1e513"},
      {"swing", 40, swing(), {"Music/dead_bombom.mp3", "NTF_OPEN_GAME_RESULT"}, "b20a328675b76730"},
  };
  return scripts;
}

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Replay {
  std::string trace;
  std::vector<std::string> dumps;
};

Replay play(const FixedScript& fixed, const fs::path& dir) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string script = fixed.lines;
  int dumps = 0;
  for (auto at = script.find("DUMP"); at != std::string::npos; at = script.find("DUMP"))
    script.replace(at, 4, (dir / ("dump-" + std::to_string(++dumps) + ".json")).string());
  std::ofstream(dir / "script.txt") << script;
  const std::string program = std::string(UPDRAFT_BIN_DIR) + "/updraft";
  std::vector<std::string> args = {program,         "--headless",
                                   "--seconds",     std::to_string(fixed.seconds),
                                   "--server",      "none",
                                   "--start-scene", "kSceneGame",
                                   "--res",         UPDRAFT_TEST_RES_DIR,
                                   "--data-dir",    (dir / "data").string(),
                                   "--trace",       (dir / "trace.jsonl").string(),
                                   "--script",      (dir / "script.txt").string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  EXPECT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ), 0);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "driver status " << status;
  Replay replay{readAll(dir / "trace.jsonl"), {}};
  for (int i = 1; i <= dumps; ++i) replay.dumps.push_back(readAll(dir / ("dump-" + std::to_string(i) + ".json")));
  return replay;
}

// FNV-1a, 64 bits, over the trace and then each dump, each closed by a zero byte so that no
// shift of bytes between them goes unseen.
std::string digestOf(const Replay& replay) {
  std::uint64_t h = 14695981039346656037ull;
  auto add = [&h](const std::string& part) {
    for (unsigned char c : part) h = (h ^ c) * 1099511628211ull;
    h = (h ^ 0) * 1099511628211ull;
  };
  add(replay.trace);
  for (const auto& dump : replay.dumps) add(dump);
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

void PrintTo(const FixedScript& script, std::ostream* out) { *out << script.name; }

class Determinism : public ::testing::TestWithParam<FixedScript> {};

TEST_P(Determinism, FixedScriptReplaysAsPinned) {
  const FixedScript& fixed = GetParam();
  const fs::path root =
      fs::temp_directory_path() / ("updraft-determinism-" + std::to_string(::getpid()) + "-" + fixed.name);
  const Replay first = play(fixed, root / "first");
  const Replay second = play(fixed, root / "second");
  // Something must have happened for the comparison to mean anything.
  for (const char* shown : fixed.traceHas) EXPECT_NE(first.trace.find(shown), std::string::npos) << shown;
  ASSERT_FALSE(first.dumps.empty());
  EXPECT_NE(first.dumps.front().find("GameLayer"), std::string::npos);
  EXPECT_EQ(first.trace, second.trace);
  EXPECT_EQ(first.dumps, second.dumps);

  const std::string digest = digestOf(first);
  EXPECT_EQ(digest, fixed.pinnedDigest)
      << "The '" << fixed.name << "' script no longer replays the run its digest was pinned on.\n"
      << "If the change to the run is meant, renew its digest in tests/e2e/DeterminismTest.cpp to " << digest
      << " in a commit that says why; UPDRAFT_DETERMINISM_KEEP=DIR keeps the trace and dumps to compare.";
  if (const char* keep = std::getenv("UPDRAFT_DETERMINISM_KEEP")) {
    const fs::path to = fs::path(keep) / fixed.name;
    fs::remove_all(to);
    fs::create_directories(to.parent_path());
    fs::copy(root / "first", to, fs::copy_options::recursive);
  }
  std::error_code ec;
  fs::remove_all(root, ec);
}

INSTANTIATE_TEST_SUITE_P(FixedScripts, Determinism, ::testing::ValuesIn(fixedScripts()),
                         [](const auto& test) { return std::string(test.param.name); });
}  // namespace
