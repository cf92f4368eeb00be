#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The real game program as a desktop player or packager meets it.
class DesktopEditionTest : public ::testing::Test {
 protected:
  // The process id keeps test processes running side by side out of each other's folders, and the
  // first remove_all clears what an earlier process with the same id may have left.
  void SetUp() override {
    dir = fs::temp_directory_path() / ("updraft-desktop-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the program with `args` and no display at all; returns the exit code, fills out and err.
  int launch(const std::string& args) {
    // Both display variables are removed, so a start that tries to open a window cannot succeed
    // even on a developer's desktop.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(UPDRAFT_BIN_DIR) + "/updraft " +
                                args + " >" + (dir / "out.txt").string() + " 2>" + (dir / "err.txt").string();
    const int status = std::system(command.c_str());
    out = slurp(dir / "out.txt");
    err = slurp(dir / "err.txt");
    // A status that is not a normal exit becomes -1, which matches none of the codes the tests
    // expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // A headless run of `script` into a run (the menu's start at 2.5 s, the guide at 3 s).
  int play(const std::string& script, double seconds, const std::string& extra = "") {
    // Times are seconds into the run. The two taps come first and get past the menu and the guide,
    // so a test's own lines should start after 3 s; with a run of 1 second neither tap is reached.
    std::ofstream(dir / "script.txt") << "2.5 tap-picture Login/btn_start.png\n3 tap-picture Guide/bg_guide1.png\n"
                                      << script;
    return launch("--headless --server embedded --res " + std::string(UPDRAFT_TEST_RES_DIR) + " --data-dir " +
                  (dir / "data").string() + " --script " + (dir / "script.txt").string() + " --seconds " +
                  std::to_string(seconds) + " --trace " + (dir / "trace.jsonl").string() + " " + extra);
  }
  std::string path(const std::string& name) const { return (dir / name).string(); }
  static std::string slurp(const fs::path& p) {
    std::stringstream s;
    // A file that cannot be opened reads as an empty string, so the failure shows up in the text
    // checks that follow.
    s << std::ifstream(p).rdbuf();
    return s.str();
  }
  json dump(const std::string& name) const { return json::parse(std::ifstream(dir / name)); }
  // Returns the records of one kind in the order they were written, which lets tests compare
  // sequences.
  std::vector<json> trace(const std::string& kind) const {
    std::vector<json> records;
    std::ifstream in(dir / "trace.jsonl");
    for (std::string line; std::getline(in, line);) {
      auto r = json::parse(line);
      if (r["kind"] == kind) records.push_back(r);
    }
    return records;
  }
  // Searches depth first and returns the first match, or null. The result points into the tree
  // passed in, so that tree must outlive it; a temporary will do only for a null check within the
  // same expression. Every node visited needs a "children" entry.
  static const json* findNode(const json& node, const std::string& key, const std::string& value) {
    if (node.value(key, "") == value) return &node;
    for (const auto& c : node["children"])
      if (const json* found = findNode(c, key, value)) return found;
    return nullptr;
  }

  // The best score the game's own server keeps for the one player; -1 while it has none.
  double bestScoreOnServer() const {
    sqlite3* db = nullptr;
    double best = -1;
    if (sqlite3_open_v2(path("data/server.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* row = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT best_score FROM account WHERE best_score IS NOT NULL", -1, &row, nullptr) ==
              SQLITE_OK &&
          sqlite3_step(row) == SQLITE_ROW)
        best = sqlite3_column_double(row, 0);
      sqlite3_finalize(row);
    }
    sqlite3_close(db);
    return best;
  }

  fs::path dir;
  std::string out, err;
};

// Each bad start is named in one line before any window opens (there is no display here: a
// program that got as far as its window would say so instead).
TEST_F(DesktopEditionTest, BadFlagsAndMissingResourcesFailClearlyBeforeAnyWindow) {
  std::ofstream(dir / "broken.json") << "{\n  \"ads\": none\n}";
  std::ofstream(dir / "keys.json") << R"({"controls": {"left": ["Left", "Space"], "right": ["Right", "left"]}})";
  std::ofstream(dir / "typo.json") << R"({"controls": {"pause": ["Escpe"]}})";
  fs::create_directories(dir / "half");
  std::ofstream(dir / "half" / "manifest.txt") << "Common/logo_com.png\nPause/bg_pause.png\n";
  struct Case {
    std::string args;
    int code;
    std::string message;
  } cases[] = {
      {"--start-scene kSceneShop", 2, "unknown start scene kSceneShop"},
      {"--settings " + path("absent.json"), 2, "settings file " + path("absent.json") + " cannot be read"},
      {"--settings " + path("broken.json"), 2,
       "settings file " + path("broken.json") + " is not valid JSON at line 2, column 11"},
      {"--settings " + path("keys.json"), 2, "key \"Left\" is bound to both \"controls.left\" and \"controls.right\""},
      {"--settings " + path("typo.json"), 2, "no key is called \"Escpe\""},
      {"--language fr", 2, "--language must be zh or en, not fr"},
      {"--seconds -3", 2, "--seconds must be zero or more"},
      {"--seconds soon", 2, "--seconds: not a number: soon"},
      {"--server ftp://example.org", 2, "--server must be embedded, none or an http(s) URL"},
      {"--server localhost", 2, "--server must be embedded, none or an http(s) URL"},
      {"--ads sometimes", 2, "--ads must be instant, simulate or none"},
      {"--window 10x10", 2, "--window wants WIDTHxHEIGHT"},
      {"--fly", 2, "unknown option --fly"},
      {"--res " + path("nowhere"), 1, "resources folder " + path("nowhere") + " does not exist"},
      {"--res " + path("data"), 1, "has no manifest.txt"},
      {"--res " + path("half"), 1, "is incomplete: 2 of 2 files missing, Common/logo_com.png and 1 more"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(launch(c.args + " --data-dir " + path("data")), c.code) << c.args;
    EXPECT_NE(err.find(c.message), std::string::npos) << c.args << " said: " << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.args << " said: " << err;
    EXPECT_EQ(err.find("display"), std::string::npos) << c.args << " reached for a window: " << err;
  }
}

TEST_F(DesktopEditionTest, VersionAndWhereThingsAreLogged) {
  ASSERT_EQ(launch("--version"), 0);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(out.rfind("updraft 1.", 0), 0u) << out;
  ASSERT_EQ(play("", 1), 0) << err;
  EXPECT_NE(out.find("data folder " + path("data")), std::string::npos) << out;
  EXPECT_NE(out.find("game server embedded on port "), std::string::npos) << out;
}

// The game hands the engine its names: a player's folder stays where earlier versions kept it,
// and a launch without a display points at the headless mode.
TEST_F(DesktopEditionTest, ThePlayersFolderKeepsItsPlaceAndNoDisplayPointsAtHeadless) {
  ::setenv("XDG_DATA_HOME", path("xdg").c_str(), 1);
  const int code = launch("--headless --server none --res " + std::string(UPDRAFT_TEST_RES_DIR) + " --seconds 0");
  ::unsetenv("XDG_DATA_HOME");
  ASSERT_EQ(code, 0) << err;
  EXPECT_NE(out.find("data folder " + path("xdg") + "/Updraft/updraft,"), std::string::npos) << out;
  EXPECT_TRUE(fs::is_directory(dir / "xdg" / "Updraft" / "updraft"));

  EXPECT_EQ(launch("--server none --res " + std::string(UPDRAFT_TEST_RES_DIR) + " --data-dir " + path("data")), 1);
  EXPECT_NE(err.find("no display available"), std::string::npos) << err;
  EXPECT_NE(err.find("to play without a window use: updraft --headless --help"), std::string::npos) << err;
}

TEST_F(DesktopEditionTest, UnknownSettingIsNamedAndTheGameStillStarts) {
  // The file lies in the folder that play passes as --data-dir. An unknown key costs only a line
  // on the error output; the exit code stays 0.
  std::ofstream(dir / "data" / "settings.json") << R"({"musicVolume": 0.5, "fullscreen": true})";
  ASSERT_EQ(play("", 1), 0) << err;
  EXPECT_NE(err.find("unknown setting \"fullscreen\" (ignored)"), std::string::npos) << err;
}

// The world, its timers and the music stand still while the window is away and go on exactly
// where they were; the player's pause does the same behind its overlay.
TEST_F(DesktopEditionTest, PausedRunIsUnchangedAndItsMusicPausesAndResumes) {
  // Entries with the same time must take effect in the order written: the dump at 5 has to come
  // before the focus is lost, and the one at 8 after it returns. The window is away for 3 s, then
  // the overlay is up from 9 until P closes it at 12. Any movement in either span would make the
  // two dumps differ.
  ASSERT_EQ(play("5 dump " + path("before.json") + "\n5 focus off\n8 focus on\n8 dump " + path("after.json") + "\n" +
                     "9 dump " + path("before-key.json") + "\n9 key Pause\n10 dump " + path("overlay.json") +
                     "\n12 key P\n12 dump " + path("after-key.json") + "\n",
                 13),
            0)
      << err;
  EXPECT_EQ(dump("before.json"), dump("after.json"));
  EXPECT_EQ(dump("before-key.json"), dump("after-key.json"));
  EXPECT_NE(findNode(dump("overlay.json"), "class", "PauseLayer"), nullptr);
  std::vector<std::string> music;
  for (const auto& s : trace("sound"))
    if (s["channel"] == "music" && (s["op"] == "pause" || s["op"] == "resume")) music.push_back(s["op"]);
  // The first pair comes from losing and regaining the focus, the second from the Pause and P
  // keys.
  EXPECT_EQ(music, (std::vector<std::string>{"pause", "resume", "pause", "resume"}));
}

// Escape on the menu does nothing and on the pause overlay resumes; only the overlay's quit ends
// the game, and the run under way is committed first: the next launch delivers it.
TEST_F(DesktopEditionTest, OnlyTheOverlaysQuitEndsTheGameAndItCommitsTheRun) {
  ASSERT_EQ(play("2.2 key Escape\n8 key Escape\n8.5 key Escape\n9 key Escape\n9.5 tap-picture Pause/btn_quit.png\n"
                 "10 dump " +
                     path("late.json") + "\n",
                 30),
            0)
      << err;
  EXPECT_FALSE(fs::exists(dir / "late.json")) << "the game went on after the overlay's quit";
  std::vector<std::string> scenes;
  for (const auto& r : trace("scene")) scenes.push_back(r["type"]);
  EXPECT_EQ(scenes, (std::vector<std::string>{"kSceneLogo", "kSceneLogin", "kSceneGuide", "kSceneGame"}))
      << "Escape on the menu left it where it was";
  double quitScore = -1;
  for (const auto& r : trace("outbox"))
    if (!r["put"]["held"].get<bool>()) quitScore = r["put"]["score"].get<double>();
  ASSERT_GT(quitScore, 0) << "the run's result went to the outbox";
  ASSERT_EQ(launch("--headless --server embedded --login --start-scene kSceneLogin --seconds 3 --res " +
                   std::string(UPDRAFT_TEST_RES_DIR) + " --data-dir " + path("data")),
            0)
      << err;
  EXPECT_DOUBLE_EQ(bestScoreOnServer(), quitScore);
}

// Killed the moment after the plane was destroyed (before the relive offer or any ad), the game
// has the run's result in its outbox already, and its next launch delivers it. The result is
// written off the main thread, so the moment is the one its write reached the disk: within a
// frame or two of the death, with the plane still down.
TEST_F(DesktopEditionTest, ARunKilledRightAfterADeathIsDeliveredAtTheNextLaunch) {
  std::ofstream(dir / "script.txt") << "2.5 tap-picture Login/btn_start.png\n3 tap-picture Guide/bg_guide1.png\n";
  const std::string program = std::string(UPDRAFT_BIN_DIR) + "/updraft";
  const std::vector<std::string> args = {program,    "--headless",         "--server",   "embedded",
                                         "--res",    UPDRAFT_TEST_RES_DIR, "--data-dir", path("data"),
                                         "--script", path("script.txt"),   "--seconds",  "600",
                                         "--trace",  path("trace.jsonl")};
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  double heldScore = -1;
  // The held result as the store file has it, or -1.
  const auto heldOnDisk = [&] {
    std::ifstream in(dir / "data" / "store.json");
    const auto store = json::parse(in, nullptr, false);
    if (!store.is_object() || !store.contains("commit_outbox")) return -1.0;
    const auto entries = json::parse(store["commit_outbox"].value("v", ""), nullptr, false);
    if (!entries.is_array()) return -1.0;
    for (const auto& e : entries)
      if (e.value("held", false)) return e.value("score", -1.0);
    return -1.0;
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while ((heldScore < 0 || heldOnDisk() != heldScore) && std::chrono::steady_clock::now() < deadline) {
    std::ifstream in(dir / "trace.jsonl");
    for (std::string line; std::getline(in, line);) {
      auto r = json::parse(line, nullptr, false);
      if (r.is_object() && r["kind"] == "outbox" && r["put"]["held"] == true) heldScore = r["put"]["score"];
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_GT(heldScore, 0) << "the plane was never destroyed";
  ASSERT_TRUE(WIFSIGNALED(status)) << "the game was meant to be killed, not to end: " << status;
  EXPECT_LT(bestScoreOnServer(), heldScore) << "killed before it could commit";

  ASSERT_EQ(launch("--headless --server embedded --login --start-scene kSceneLogin --seconds 3 --res " +
                   std::string(UPDRAFT_TEST_RES_DIR) + " --data-dir " + path("data")),
            0)
      << err;
  EXPECT_DOUBLE_EQ(bestScoreOnServer(), heldScore) << out;
}

// A steady scripted reading of -150 asks for 0.7 x 30 = 21 and a turn to -31.5 degrees; the
// desktop's own level readings must not water it down.
TEST_F(DesktopEditionTest, ScriptedTiltReachesTheRunAsWritten) {
  std::string script;
  // Eleven readings, 0.05 s apart, from 5.00 to 5.50; the dump at 5.6 follows the last by a tenth
  // of a second.
  for (int i = 0; i <= 10; ++i) script += std::to_string(5 + i * 0.05) + " tilt 1 0 0 -150\n";
  script += "5.6 dump " + path("tilted.json") + "\n";
  ASSERT_EQ(play(script, 6), 0) << err;
  const json tilted = dump("tilted.json");
  const json* plane = findNode(tilted, "class", "GameAirPlane");
  // Must stop here when no plane is found, since the next line follows the pointer.
  ASSERT_NE(plane, nullptr);
  EXPECT_NEAR((*plane)["rotation"].get<double>(), -31.5, 0.01);
}

TEST_F(DesktopEditionTest, AKilledRunKeepsWhatItTraced) {
  // The run length is far too long to be reached, so only the kill after 3 s can end the program,
  // and it gets no chance to flush or close its trace. Exit code 137 is 128 plus 9, the number of
  // SIGKILL.
  const std::string command = "timeout -s KILL 3 " + std::string(UPDRAFT_BIN_DIR) +
                              "/updraft --headless --server none --seconds 1000000000 --res " + UPDRAFT_TEST_RES_DIR +
                              " --data-dir " + path("data") + " --trace " + path("trace.jsonl") + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 137) << "the run was meant to be killed: " << status;
  // Every finished line is on the disk; only one being written at the kill may be cut.
  std::stringstream text(slurp(dir / "trace.jsonl"));
  std::vector<std::string> scenes;
  // A last line without its newline makes getline reach the end of the text, so eof is set and the
  // cut line is skipped. A finished last line stops at its newline, leaves eof unset and is still
  // checked.
  for (std::string line; std::getline(text, line) && !text.eof();) {
    ASSERT_TRUE(json::accept(line)) << line;
    if (auto r = json::parse(line); r["kind"] == "scene") scenes.push_back(r["type"]);
  }
  EXPECT_EQ(scenes, (std::vector<std::string>{"kSceneLogo", "kSceneLogin"})) << "the menu came up 2 s in";
}

// Settings live in the XDG config folder as well as the data folder: the config folder's win key
// by key. A reset forgets the progress there and keeps the settings.
TEST_F(DesktopEditionTest, SettingsFromTheConfigFolderAndAResetThatKeepsThem) {
  const fs::path data = dir / "xdg-data" / "Updraft" / "updraft", config = dir / "xdg-config" / "updraft";
  fs::create_directories(data);
  fs::create_directories(config);
  std::ofstream(data / "settings.json") << R"({"language": "zh", "ads": "none"})";
  std::ofstream(config / "settings.json") << R"({"language": "en"})";
  ::setenv("XDG_DATA_HOME", path("xdg-data").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", path("xdg-config").c_str(), 1);
  const std::string res = " --res " + std::string(UPDRAFT_TEST_RES_DIR);
  const int played = launch("--headless --server embedded --login --seconds 3" + res);
  const std::string playedOut = out;
  const int reset = launch("--reset-progress");
  const std::string resetOut = out;
  std::ofstream(config / "settings.json") << "{\"language\": \"en\",}";
  const int broken = launch("--headless --seconds 0" + res);
  ::unsetenv("XDG_DATA_HOME");
  ::unsetenv("XDG_CONFIG_HOME");

  ASSERT_EQ(played, 0) << err;
  EXPECT_NE(playedOut.find("language en"), std::string::npos) << playedOut;
  EXPECT_EQ(reset, 0) << err;
  EXPECT_NE(resetOut.find("progress reset in " + data.string()), std::string::npos) << resetOut;
  for (const char* gone : {"store.json", "server.db"}) EXPECT_FALSE(fs::exists(data / gone)) << gone;
  EXPECT_TRUE(fs::exists(data / "settings.json"));
  EXPECT_EQ(broken, 2);
  EXPECT_NE(err.find((config / "settings.json").string() + " is not valid JSON at line 1, column 19"),
            std::string::npos)
      << err;
}

// Without the setting, the system's preferred languages choose the edition.
TEST_F(DesktopEditionTest, TheEditionFollowsThePreferredLanguages) {
  const std::string pinned = std::getenv("LANGUAGE") ? std::getenv("LANGUAGE") : "";
  struct Case {
    const char* languages;
    const char* edition;
  } cases[] = {{"en_GB", "en"}, {"fr_FR:en_US:zh_CN", "en"}, {"zh_TW:en_US", "zh"}, {"de_DE", "zh"}};
  for (const auto& c : cases) {
    ::setenv("LANGUAGE", c.languages, 1);
    EXPECT_EQ(launch("--headless --server none --seconds 0 --res " + std::string(UPDRAFT_TEST_RES_DIR) +
                     " --data-dir " + path("data")),
              0)
        << err;
    EXPECT_NE(out.find(std::string("language ") + c.edition), std::string::npos) << c.languages << ": " << out;
  }
  ::setenv("LANGUAGE", pinned.c_str(), 1);
}

// A player without a mouse: Return shows the focus on the menu's middle button and presses it,
// Return on the guide goes on, and the run begins.
TEST_F(DesktopEditionTest, TheKeyboardAloneGoesFromTheMenuIntoARun) {
  std::ofstream(dir / "script.txt") << "2.5 key Down\n2.6 dump " << path("menu.json") << "\n2.7 key Return\n"
                                    << "3.2 key Return\n4 dump " << path("run.json") << "\n";
  ASSERT_EQ(launch("--headless --server embedded --res " + std::string(UPDRAFT_TEST_RES_DIR) + " --data-dir " +
                   path("data") + " --script " + path("script.txt") + " --seconds 4.5 --trace " + path("trace.jsonl")),
            0)
      << err;
  const json menu = dump("menu.json");
  const json* mark = findNode(menu, "picture", "Common/focus_mark.png");
  ASSERT_NE(mark, nullptr) << "no focus mark on the menu";
  const json* start = findNode(menu, "picture", "Login/btn_start.png");
  ASSERT_NE(start, nullptr);
  auto centre = [](const json& node, int axis) {
    return node["bounds"][axis].get<double>() + node["bounds"][axis + 2].get<double>() / 2;
  };
  EXPECT_NEAR(centre(*mark, 0), centre(*start, 0), 1) << "the mark sits on the start button";
  EXPECT_NEAR(centre(*mark, 1), centre(*start, 1), 1);
  std::vector<std::string> scenes;
  for (const auto& s : trace("scene")) scenes.push_back(s["type"]);
  EXPECT_EQ(scenes, (std::vector<std::string>{"kSceneLogo", "kSceneLogin", "kSceneGuide", "kSceneGame"}));
  EXPECT_NE(findNode(dump("run.json"), "class", "GameAirPlane"), nullptr);
}

// The same with a game pad: the direction pad shows and moves the focus, A presses, Start
// pauses the run.
TEST_F(DesktopEditionTest, APadGoesFromTheMenuIntoARunAndPausesIt) {
  std::ofstream(dir / "script.txt") << "2.5 key Pad Down\n2.7 key Pad A\n3.2 key Pad A\n"
                                    << "5 key Pad Start\n5.5 dump " << path("paused.json") << "\n";
  ASSERT_EQ(launch("--headless --server embedded --res " + std::string(UPDRAFT_TEST_RES_DIR) + " --data-dir " +
                   path("data") + " --script " + path("script.txt") + " --seconds 6 --trace " + path("trace.jsonl")),
            0)
      << err;
  std::vector<std::string> scenes;
  for (const auto& s : trace("scene")) scenes.push_back(s["type"]);
  EXPECT_EQ(scenes, (std::vector<std::string>{"kSceneLogo", "kSceneLogin", "kSceneGuide", "kSceneGame"}));
  EXPECT_NE(findNode(dump("paused.json"), "class", "PauseLayer"), nullptr);
}

}  // namespace
