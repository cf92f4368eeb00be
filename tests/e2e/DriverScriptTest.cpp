/*
 * Runs the game program as a child process on a short timed script and judges the run by what it
 * leaves behind: exit code, standard error, node dumps, the trace, a screenshot and the server's
 * database. A test calls play(), then usually reads a dump through readDump() and flattens its
 * tree to search the nodes by picture or tag. The files live in one folder that is emptied before
 * and after each test. Its data subfolder outlives a single play(), so a second run in the same
 * test continues with the first one's player.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The real game program, headless, playing a script.
class DriverScriptTest : public ::testing::Test {
 protected:
  // The process id keeps test programs running side by side apart; clearing first removes what an
  // interrupted run with the same id left behind.
  void SetUp() override {
    dir = fs::temp_directory_path() / ("updraft-driver-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the script for at most `seconds`; returns the exit code and fills `errors`.
  int play(const std::string& script, double seconds, const std::string& extra = "") {
    // The temporary stream closes at the end of this statement, so the whole script is on disk
    // before the program starts.
    std::ofstream(dir / "script.txt") << script;
    // The shell splits this line at spaces, which lets extra carry several options; the paths put
    // into it must therefore hold none.
    const std::string command = std::string(UPDRAFT_BIN_DIR) + "/updraft --headless --server none --res " +
                                UPDRAFT_TEST_RES_DIR + " --data-dir " + (dir / "data").string() + " --script " +
                                (dir / "script.txt").string() + " --seconds " + std::to_string(seconds) + " " + extra +
                                " 2>" + (dir / "stderr.txt").string();
    const int status = std::system(command.c_str());
    std::stringstream err;
    // Inserting an empty file sets err's fail bit but leaves its text empty, so a silent run
    // yields an empty errors.
    err << std::ifstream(dir / "stderr.txt").rdbuf();
    errors = err.str();
    // A shell ended by a signal gives -1, which matches none of the codes 0, 1 and 2 that the
    // tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // A missing file gives a null value, on which flatten throws, so the test fails instead of
  // searching an empty list.
  nlohmann::json readDump(const std::string& name) {
    std::ifstream in(dir / name);
    return in ? nlohmann::json::parse(in) : nlohmann::json();
  }

  // Every node of a dump, depth first.
  static void flatten(const nlohmann::json& node, std::vector<nlohmann::json>& out) {
    out.push_back(node);
    // A lookup on a const node cannot add a missing key, so each node of a dump must carry
    // "children"; an empty array ends the recursion.
    for (const auto& c : node["children"]) flatten(c, out);
  }

  fs::path dir;
  // Replaced by each play(), so a check sees the messages of the latest run alone.
  std::string errors;
};

TEST_F(DriverScriptTest, DumpCarriesWorldBoundsInDesignUnits) {
  const std::string dump = (dir / "logo.json").string();
  ASSERT_EQ(play("0.5 dump " + dump + "\n", 0.6), 0) << errors;
  std::vector<nlohmann::json> nodes;
  flatten(readDump("logo.json"), nodes);
  auto logo = std::find_if(nodes.begin(), nodes.end(),
                           [](const auto& n) { return n.value("picture", "") == "Common/logo_com.png"; });
  ASSERT_NE(logo, nodes.end());
  // The still logo stands at the bottom-left corner, stretched to the design height.
  const auto& b = (*logo)["bounds"];
  EXPECT_FLOAT_EQ(b[0].get<float>(), 0);
  EXPECT_FLOAT_EQ(b[1].get<float>(), 0);
  EXPECT_NEAR(b[3].get<float>(), 1334, 0.5);
}

TEST_F(DriverScriptTest, TapPictureOfNothingVisibleFailsTheRunNamingTheLine) {
  const std::string late = (dir / "late.json").string();
  const int code = play(
      "# the logo is up\n0.5 tap-picture Common/logo_com.png\n"
      "0.6 tap-picture Login/btn_start.png\n0.7 dump " +
          late + "\n",
      2);
  EXPECT_EQ(code, 1);
  // Lines count from 1 and the comment line counts too: 1 is the comment, 2 the logo's tap, 3 the
  // tap that finds nothing.
  EXPECT_NE(errors.find("script line 3"), std::string::npos) << errors;
  EXPECT_NE(errors.find("no visible node shows Login/btn_start.png"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("Common/logo_com.png"), std::string::npos) << "the logo is shown: " << errors;
  // The dump was due at 0.7 s, well within the 2 s limit, so its absence comes from the failure at
  // 0.6 s and not from the run's end.
  EXPECT_FALSE(fs::exists(late)) << "the run stops at the failed line";
}

TEST_F(DriverScriptTest, LaunchThroughTheMenuAndTheGuideIntoARun) {
  const std::string trace = (dir / "trace.jsonl").string();
  ASSERT_EQ(play("# the logo, then the menu at 2.1 s\n"
                 "2.5 tap-picture Login/btn_start.png\n"
                 "3 tap-picture Guide/bg_guide1.png\n",
                 4, "--trace " + trace),
            0)
      << errors;
  std::vector<std::string> scenes;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    auto record = nlohmann::json::parse(line);
    if (record.value("kind", "") == "scene") scenes.push_back(record["type"]);
  }
  // Comparing the whole list also catches a scene that is repeated, skipped or out of order.
  EXPECT_EQ(scenes, (std::vector<std::string>{"kSceneLogo", "kSceneLogin", "kSceneGuide", "kSceneGame"}));
}

TEST_F(DriverScriptTest, FromTheMenuAPlayerBuysPlaneThreeChoosesItAndFliesIt) {
  // A first launch makes the player; the server's database then credits the stars of plane 3.
  ASSERT_EQ(play("", 3, "--server embedded"), 0) << errors;
  // play() returns after the program has exited, so this update does not compete with a running
  // server, and the next run opens the same database with the stars in it.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "data" / "server.db").c_str(), &db), SQLITE_OK);
  // A failure here is only recorded, so the connection is still closed below.
  EXPECT_EQ(sqlite3_exec(db, "UPDATE account SET gold = gold + 2500", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);

  const std::string trace = (dir / "trace.jsonl").string();
  const std::string flying = (dir / "flying.json").string();
  ASSERT_EQ(play("2.5 tap-picture Maingame/btn_shop.png\n"
                 "3.2 tap-picture Shop/btn_buy.png\n"     // plane 3's row
                 "3.7 tap-picture Shop/btn_buy.png\n"     // the purchase dialog's
                 "4.2 tap-picture Getprops/btn_ok.png\n"  // the plane received
                 "4.7 tap-picture Shop/btn_use.png\n"     // plane 1
                 "5.7 tap-picture Shop/btn_use.png\n"     // plane 3 again
                 "6.7 tap-picture Common/btn_close.png\n"
                 "7.2 tap-picture Login/btn_start.png\n"
                 "7.8 tap-picture Guide/bg_guide1.png\n"
                 "10 dump " +
                     flying + "\n",
                 10.5, "--server embedded --trace " + trace),
            0)
      << errors;
  std::vector<std::string> answers;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    auto record = nlohmann::json::parse(line);
    // rfind from position 0 can match only at the start, which makes this a prefix test.
    if (record.value("kind", "") == "http" && record.value("route", "").rfind("/kwo/shop", 0) == 0)
      answers.push_back(record["route"].get<std::string>() + " " + record["code"].get<std::string>());
  }
  // Five shop taps make three shop_buy requests: the row's button only opens the dialog and OK
  // only closes one, while the purchase at 3.7 s and the choices at 4.7 s and 5.7 s each send one.
  EXPECT_EQ(answers,
            (std::vector<std::string>{"/kwo/shop_list 0", "/kwo/shop_buy 0", "/kwo/shop_buy 0", "/kwo/shop_buy 0"}));
  std::vector<nlohmann::json> nodes;
  flatten(readDump("flying.json"), nodes);
  // The player's plane carries the plane tag; the ghost planes beside it do not.
  auto plane = std::find_if(nodes.begin(), nodes.end(), [](const auto& n) { return n.value("tag", 0) == 1000000; });
  ASSERT_NE(plane, nodes.end());
  EXPECT_EQ((*plane)["picture"], "Air/battle/role_plane3.png");
}

TEST_F(DriverScriptTest, AHeldFingerFlingsTheShopListToItsBottom) {
  const std::string top = (dir / "top.json").string();
  const std::string bottom = (dir / "bottom.json").string();
  // The finger covers 450 units in 0.15 s, about 3000 units a second, and the second dump waits
  // 2.6 s after the release so that the list can come to rest.
  ASSERT_EQ(play("2.5 tap-picture Maingame/btn_shop.png\n"
                 "3 dump " +
                     top +
                     "\n"
                     "3.2 down 375 400\n3.25 move 375 550\n3.3 move 375 700\n3.35 move 375 850\n3.4 up 375 850\n"
                     "6 dump " +
                     bottom + "\n",
                 6.1, "--server embedded"),
            0)
      << errors;
  // The middle of plane 11's picture, in world units.
  auto planeElevenY = [&](const std::string& name) {
    std::vector<nlohmann::json> nodes;
    flatten(readDump(name), nodes);
    for (const auto& n : nodes)
      if (n.value("picture", "") == "Shop/role_plane11.png")
        return n["bounds"][1].get<float>() + n["bounds"][3].get<float>() / 2;
    // A picture not found counts as far below the list, which satisfies the check before the fling
    // and fails the one after it.
    return -1e9f;
  };
  // The list shows 217 to 1097 of the screen's height: plane 11 starts far below it and ends inside.
  EXPECT_LT(planeElevenY("top.json"), 217);
  const float after = planeElevenY("bottom.json");
  EXPECT_GT(after, 217);
  EXPECT_LT(after, 1097);
}

}  // namespace

namespace {

TEST_F(DriverScriptTest, ScreenshotOptionWantsTimeColonFile) {
  const std::string shot = (dir / "logo.png").string();
  ASSERT_EQ(play("", 0.6, "--screenshot 0.5:" + shot), 0) << errors;
  // file_size throws when the file does not exist, so a missing screenshot fails here as well as a
  // nearly empty one.
  EXPECT_GT(fs::file_size(shot), 1000u);
  // In turn: no colon, no time, no file, a word for the time, and a number with a letter after it.
  // Each must end with code 2, apart from the 1 of a script that fails while running.
  for (const char* bad : {"0.5", ":x.png", "0.5:", "soon:x.png", "0.5s:x.png"}) {
    EXPECT_EQ(play("", 0.1, std::string("--screenshot ") + bad), 2) << bad;
    EXPECT_NE(errors.find("--screenshot wants T:FILE"), std::string::npos) << bad << ": " << errors;
  }
}

}  // namespace
