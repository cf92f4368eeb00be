// The embedded server's clock across launches on one data folder, each of whose virtual clocks
// starts at the same epoch.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/Network/EmbeddedServerClock.h"
#include "engine/core/Clock.h"

namespace {

namespace fs = std::filesystem;
constexpr double kEpoch = 1'700'000'000;

class EmbeddedServerClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_);
    engine::Clock::useVirtual(kEpoch);
  }
  // The clock is shared by the whole process, so it has to go back to wall time or later tests
  // would run on the virtual one.
  void TearDown() override {
    engine::Clock::useWall();
    fs::remove_all(dir_);
  }
  // A launch: its clock starts at the epoch again.
  static void relaunch() { engine::Clock::useVirtual(kEpoch); }

  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path dir_ = fs::temp_directory_path() / ("updraft-server-clock-" + std::to_string(::getpid()));
  // Built from dir_, so it must stay declared after it.
  const std::string reach_ = (dir_ / "server.db.clock").string();
};

TEST_F(EmbeddedServerClockTest, ALaunchGoesOnFromWhereTheLastOneLeftTheServersClock) {
  {
    EmbeddedServerClock first(reach_);
    EXPECT_EQ(first.now(), kEpoch) << "a fresh folder runs on the game's clock";
    engine::Clock::advance(90.5);
    // Writes the reach to the file, which is all the next launch has to go on.
    first.keepReach();
  }
  relaunch();
  EmbeddedServerClock second(reach_);
  // Of the 90.5 s only whole seconds come back: epoch + 90, then + 100 after ten more.
  EXPECT_EQ(second.now(), kEpoch + 90);
  engine::Clock::advance(10);
  EXPECT_EQ(second.now(), kEpoch + 100) << "and moves with the game's clock";
  second.keepReach();
  relaunch();
  EXPECT_EQ(EmbeddedServerClock(reach_).now(), kEpoch + 100) << "each launch after the one before";
}

TEST_F(EmbeddedServerClockTest, AReachBehindTheGamesClockOrUnreadableChangesNothing) {
  // The first lies behind the epoch, the next two hold no number, and "nan" may parse as one but
  // must not be used.
  for (const char* text : {"1000\n", "", "soon\n", "nan\n"}) {
    std::ofstream(reach_) << text;
    relaunch();
    engine::Clock::advance(5);
    EXPECT_EQ(EmbeddedServerClock(reach_).now(), kEpoch + 5) << "reach file: " << text;
  }
}

}  // namespace
