#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Store.h"

namespace fs = std::filesystem;

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("updraft-store-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = (dir / "store.json").string();
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
  std::string file;
};

TEST_F(StoreTest, TypedValuesSurviveARestart) {
  {
    engine::Store s(file);
    EXPECT_TRUE(s.getBoolForKey("Musicon", true));
    s.setBoolForKey("Musicon", false);
    s.setIntegerForKey("game_bestscore", 812);
    s.setFloatForKey("musicValue", 0.5f);
    s.setStringForKey("name", "飞行员7");
    ASSERT_TRUE(s.flush());
  }
  engine::Store s(file);
  EXPECT_FALSE(s.getBoolForKey("Musicon", true));
  EXPECT_EQ(s.getIntegerForKey("game_bestscore", 0), 812);
  EXPECT_FLOAT_EQ(s.getFloatForKey("musicValue", 1), 0.5f);
  EXPECT_EQ(s.getStringForKey("name", ""), "飞行员7");
  EXPECT_FALSE(fs::exists(file + ".tmp"));
}

TEST_F(StoreTest, BrokenFileIsKeptAsideReportedAndReadAsEmpty) {
  for (const char* content : {"{\"game_bestscore\": {\"t\": \"int\", \"v\": 5", "[1,2]", "\x01\x02 not json",
                              "{\"k\": {\"t\": \"int\", \"v\": \"oops\"}}"}) {
    { std::ofstream(file, std::ios::trunc) << content; }
    std::string problem;
    engine::Store::setProblemObserver([&](const std::string& m) { problem = m; });
    engine::Store s(file);
    engine::Store::setProblemObserver(nullptr);
    EXPECT_EQ(s.getIntegerForKey("game_bestscore", 0), 0) << content;
    EXPECT_NE(problem.find("kept as"), std::string::npos) << content;
    EXPECT_EQ(*engine::FileUtils::readFile(file + ".corrupt"), content);
    s.setIntegerForKey("game_bestscore", 3);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(engine::Store(file).getIntegerForKey("game_bestscore", 0), 3);
  }
}
