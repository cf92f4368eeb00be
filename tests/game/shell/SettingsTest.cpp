/*
 * Drives GameSettings with JSON text written to a real file and checks the resulting fields,
 * warnings and error. A load can end in three ways: the values apply, an unknown key adds a
 * warning while the rest applies, or an unusable value fails the load with an error that names the
 * file and the setting. The tests without the fixture check the choice of language and the
 * accepted server strings directly, with no file involved.
 */
#include "GameSettings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {
namespace fs = std::filesystem;

// The directory name holds the process id, so test processes running side by side do not overwrite
// each other's settings file. It is made before and removed after each test.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }
  // Loads `text` as a settings file over the defaults.
  bool load(const std::string& text) {
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before loadFile opens it; a named stream would still be holding the text back.
    std::ofstream(file) << text;
    // One test loads many texts in a row, so what an earlier load left behind must not count for
    // this one.
    error.clear();
    warnings.clear();
    settings = GameSettings{};
    return settings.loadFile(file.string(), true, error, warnings);
  }
  fs::path dir = fs::temp_directory_path() / ("updraft-settings-" + std::to_string(::getpid()));
  // Members are initialised in the order they are declared, so this must stay below `dir`.
  fs::path file = dir / "settings.json";
  GameSettings settings;
  std::string error;
  std::vector<std::string> warnings;
};

TEST_F(SettingsTest, ControlsAndVolumesAsThePlayerSetThem) {
  ASSERT_TRUE(load(R"({"musicVolume": 0.25, "effectVolume": 0,
    "controls": {"left": ["J"], "right": ["L", "Right"], "pause": ["Space"], "sensitivity": 1.5,
                 "deadZone": 0.3, "easeSeconds": 0.1, "invert": true, "mouseSteers": true}})"))
      << error;
  EXPECT_TRUE(warnings.empty());
  EXPECT_DOUBLE_EQ(settings.musicVolume, 0.25);
  EXPECT_DOUBLE_EQ(settings.effectVolume, 0);
  const auto& c = settings.controls;
  EXPECT_EQ(c.left, std::vector<std::string>{"J"});
  EXPECT_EQ(c.right, (std::vector<std::string>{"L", "Right"}));
  // In the file "pause" stands under "controls", but it is read into the settings themselves and
  // not into `controls`.
  EXPECT_EQ(settings.pauseKeys, std::vector<std::string>{"Space"});
  EXPECT_DOUBLE_EQ(c.sensitivity, 1.5);
  EXPECT_DOUBLE_EQ(c.deadZone, 0.3);
  EXPECT_DOUBLE_EQ(c.easeSeconds, 0.1);
  EXPECT_TRUE(c.invert);
  EXPECT_TRUE(c.mouseSteers);
}

TEST_F(SettingsTest, DefaultsKeepTheMouseOutOfSteeringAndTheFpsCounterOff) {
  ASSERT_TRUE(load("{}"));
  EXPECT_FALSE(settings.controls.mouseSteers);
  EXPECT_FALSE(settings.showFps);
  EXPECT_EQ(settings.pauseKeys, (std::vector<std::string>{"P", "Escape", "Pause"}));
  EXPECT_EQ(settings.server, "embedded");
}

TEST_F(SettingsTest, UnknownKeysAreNamedAndTheRestStillApplies) {
  ASSERT_TRUE(load(R"({"musicVolum": 0.5, "effectVolume": 0.5, "controls": {"invrt": true}})")) << error;
  // The warnings come in key order, not file order: "controls.invrt" is first although
  // "musicVolum" is written before it.
  EXPECT_EQ(warnings, (std::vector<std::string>{"unknown setting \"controls.invrt\" (ignored)",
                                                "unknown setting \"musicVolum\" (ignored)"}));
  EXPECT_DOUBLE_EQ(settings.effectVolume, 0.5);
  // The misspelt key changed nothing, so the volume keeps its default of 1 and not the 0.5 from
  // the file.
  EXPECT_DOUBLE_EQ(settings.musicVolume, 1);
}

// Columns count from 1 and point at the first character that cannot be right. In `  "ads":
// "none",,` the first comma is column 16 and the stray one 17; in the unclosed object the text
// ends at column 16, so the error is at 17. The case with "d" sets only "left", so the clash comes
// from the default keys of "right".
TEST_F(SettingsTest, ValuesTheGameCannotUseAreRefusedByName) {
  struct Case {
    const char* text;
    const char* message;  // what the error must say
  } cases[] = {
      {"not json", "is not valid JSON at line 1, column 2"},
      // The place of the slip, counted as an editor counts it.
      {"{\n  \"musicVolume\": 0.5,\n  \"ads\": \"none\",,\n}", "is not valid JSON at line 3, column 17"},
      {"{\"showFps\": true", "is not valid JSON at line 1, column 17"},
      {"[1, 2]", "is not a JSON object"},
      {R"({"showFps": "yes"})", "\"showFps\" must be true or false"},
      {R"({"musicVolume": 2})", "\"musicVolume\" must be a number from 0 to 1"},
      {R"({"server": "ftp://host"})", "\"server\" must be \"embedded\", \"none\" or an http(s) URL"},
      {R"({"ads": "often"})", "\"ads\" must be \"instant\", \"simulate\" or \"none\""},
      {R"({"controls": []})", "\"controls\" must be an object"},
      {R"({"controls": {"left": []}})", "\"controls.left\" must be a list of key names"},
      {R"({"controls": {"right": ["D", 4]}})", "\"controls.right\" must be a list of key names"},
      {R"({"controls": {"deadZone": -0.1}})", "\"controls.deadZone\" must be a number from 0 to 0.95"},
      {R"({"controls": {"invert": 1}})", "\"controls.invert\" must be true or false"},
      {R"({"controls": {"left": ["Lefft"]}})", "no key is called \"Lefft\""},
      {R"({"controls": {"pause": ["P", "Esc ape"]}})", "no key is called \"Esc ape\""},
      // One key cannot steer both ways, whichever file or default bound the other side.
      {R"({"controls": {"left": ["Left", "d"]}})",
       "key \"d\" is bound to both \"controls.left\" and \"controls.right\""},
      {R"({"language": "fr"})", "\"language\" must be \"zh\" or \"en\""},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(load(c.text)) << c.text;
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    // Only a part of the message is compared, so the error may say more around it, such as the
    // file path checked above.
    EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " gave: " << error;
  }
}

// Without the setting the first of English and Chinese the player prefers decides; Chinese when
// they prefer neither.
TEST(EditionLanguage, TheSettingElseThePreferredLanguages) {
  struct Case {
    std::string setting;
    std::vector<std::string> preferred;
    std::string edition;
  } cases[] = {
      {"", {}, "zh"},           {"", {"en"}, "en"},   {"", {"fr", "en", "zh"}, "en"}, {"", {"zh", "en"}, "zh"},
      {"", {"de", "fr"}, "zh"}, {"zh", {"en"}, "zh"}, {"en", {"zh"}, "en"},
  };
  // For example {"fr", "en", "zh"} gives "en": "fr" has no edition and is passed over, and "en"
  // stands before "zh". A set language wins even when the player prefers only the other one.
  for (const auto& c : cases) {
    GameSettings s;
    s.language = c.setting;
    EXPECT_EQ(s.editionLanguage(c.preferred), c.edition) << c.setting << " with " << c.preferred.size() << " preferred";
  }
}

// The second argument decides: with false a missing file is accepted, with true the same path is
// an error. The fixture's load() passes true.
TEST_F(SettingsTest, AMissingFileIsAnErrorOnlyWhenItWasAskedFor) {
  GameSettings s;
  EXPECT_TRUE(s.loadFile((dir / "absent.json").string(), false, error, warnings));
  EXPECT_FALSE(s.loadFile((dir / "absent.json").string(), true, error, warnings));
  EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

// The refused strings each break one rule: the words are case-sensitive, the scheme must be http
// or https, a host must follow it, a port must be a number and no space may occur.
TEST(ServerSetting, KnownWordsAndHttpUrlsOnly) {
  for (const char* ok : {"embedded", "none", "http://127.0.0.1:8080", "https://game.example.org/base"})
    EXPECT_TRUE(GameSettings::isServerSetting(ok)) << ok;
  for (const char* bad : {"", "Embedded", "ftp://host", "http://", "127.0.0.1:8080", "http://host:port", "http:// x"})
    EXPECT_FALSE(GameSettings::isServerSetting(bad)) << bad;
}
}  // namespace
