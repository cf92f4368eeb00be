#pragma once
#include <optional>
#include <string>
#include <vector>

// Command line of the game program. The same flags work with and without --headless where
// they make sense.
struct DriverOptions {
  bool headless = false;
  std::optional<double> seconds;  // stop after this much (virtual) time
  std::string platform = "desktop";
  std::string dataDir;
  std::string resDir;
  std::string settingsFile;
  std::string startScene = "kSceneLogo";
  bool login = false;  // log in at start, as leaving the logo does
  std::string traceFile;
  std::string scriptFile;
  std::string server;  // empty: the settings decide
  std::string ads;
  std::string language;         // empty: the settings, then the system, decide
  bool resetProgress = false;   // remove the player's progress from the data folder and stop
  std::optional<double> epoch;  // virtual clock start (seconds since 1970)
  struct Shot {
    double t;
    std::string file;
  };
  std::vector<Shot> screenshots;
  bool profileStartup = false;  // print the launch phases
  bool help = false;
  bool version = false;
  bool showFps = false;                   // the frame-rate counter, also a setting
  int windowWidth = 0, windowHeight = 0;  // the window's first size in points (0: as tall as fits)
  std::string replayFile;                 // a run's input log to fly again
  bool verifyWorker = false;              // fly the logs that come on standard input, for the server

  static constexpr double kDefaultEpoch = 1'700'000'000;
};

// Parses argv; on a bad flag (unknown, missing its value, or a value the game cannot use)
// returns nothing and fills `error`.
std::optional<DriverOptions> parseDriverOptions(int argc, char** argv, std::string& error);
const char* driverUsage();
