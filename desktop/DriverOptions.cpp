#include "DriverOptions.h"

#include <cmath>
#include <cstdlib>

#include "GameSettings.h"
#include "app/core/GameConfig.h"

const char* driverUsage() {
  return R"(usage: updraft [options]
  --headless              run on the fixed 1/60 s clock without a window
  --seconds N             stop after N (virtual) seconds
  --platform NAME         desktop | android | iphone | ipad (default desktop)
  --data-dir DIR          where the store, settings.json and local data live (default: the
                          user's data folder; a folder named here reads no ~/.config settings)
  --res DIR               where the pictures and sounds are (default: beside the program,
                          ../share/updraft/res when installed, ../res in the build)
  --settings FILE         a JSON settings file instead of settings.json in the data folder
                          and in ~/.config/updraft (the README lists its keys: server,
                          controls, volumes, language, ...)
  --language zh|en        the edition's language (default: the setting, else the system's
                          preferred languages: English where English comes before Chinese)
  --reset-progress        forget this player's progress (the store and the embedded server's
                          database in the data folder; settings stay) and stop
  --start-scene TYPE      request this scene at start instead of kSceneLogo
  --login                 log in to the server at start, as leaving the logo does (for a
                          start straight in a run, whose result is then committed)
  --server URL|none|embedded
                          the game server: a base URL, none at all, or our own local one
  --ads instant|simulate|none
                          how desktop advertisements answer
  --trace FILE            write what happens as JSON lines
  --script FILE           timed input: "T tap X Y", "T tap-picture PATH" (the centre of the
                          front-most visible node showing that picture; the run fails when
                          none does), "T down|move|up X Y" (a finger held across frames),
                          "T tilt A B C D", "T native NAME [ARG]", "T key NAME",
                          "T type TEXT" (into the focused edit box),
                          "T screenshot FILE", "T dump FILE", "T focus off|on" (the window
                          goes away and comes back); "#" starts a comment. "T key NAME"
                          presses steering and pause keys (P, Escape, Pause), F11, and
                          the focus keys (Up, Down, Tab, Return, Space, "Pad A", ...)
  --screenshot T:FILE     save a PNG of the frame at time T (repeatable)
  --replay FILE           fly a recorded run again (the data folder keeps the player's
                          last-run.udrl and best-run.udrl) and say whether it ends as
                          recorded; exit code 3 names the first tick that differs
  --verify-worker         fly the run logs that arrive on standard input and answer each
                          on standard output (the server's verifier starts these)
  --fps                   draw the frame-rate counter
  --window WxH            open the window at this size (points); F11 or Alt+Enter: fullscreen
  --epoch SECONDS         start of the virtual clock (headless; default 1700000000)
  --version               the game's version
  --profile-startup       print the launch phases (ms since the program was loaded)
  --help                  this text
Exit codes: 0 done, 1 missing resources or a failed script line, 2 a bad flag or setting,
3 a replay that did not end as recorded.
)";
}

std::optional<DriverOptions> parseDriverOptions(int argc, char** argv, std::string& error) {
  DriverOptions o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      into = argv[++i];
      return true;
    };
    auto number = [&](double& into) {
      std::string v;
      if (!value(v)) return false;
      char* end = nullptr;
      into = std::strtod(v.c_str(), &end);
      if (end == v.c_str() || *end) {
        error = a + ": not a number: " + v;
        return false;
      }
      return true;
    };
    if (a == "--headless")
      o.headless = true;
    else if (a == "--profile-startup")
      o.profileStartup = true;
    else if (a == "--help" || a == "-h")
      o.help = true;
    else if (a == "--version")
      o.version = true;
    else if (a == "--fps")
      o.showFps = true;
    else if (a == "--window") {
      std::string v;
      if (!value(v)) return std::nullopt;
      char* mid = nullptr;
      char* end = nullptr;
      long w = std::strtol(v.c_str(), &mid, 10);
      long h = (*mid == 'x') ? std::strtol(mid + 1, &end, 10) : 0;
      if (*mid != 'x' || !end || *end || w < 64 || h < 64 || w > 16384 || h > 16384) {
        error = "--window wants WIDTHxHEIGHT (64 to 16384 each), got " + v;
        return std::nullopt;
      }
      o.windowWidth = static_cast<int>(w);
      o.windowHeight = static_cast<int>(h);
    } else if (a == "--seconds") {
      double s;
      if (!number(s)) return std::nullopt;
      if (!(s >= 0) || !std::isfinite(s)) {
        error = "--seconds must be zero or more, not " + std::string(argv[i]);
        return std::nullopt;
      }
      o.seconds = s;
    } else if (a == "--epoch") {
      double s;
      if (!number(s)) return std::nullopt;
      o.epoch = s;
    } else if (a == "--platform") {
      if (!value(o.platform)) return std::nullopt;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return std::nullopt;
    } else if (a == "--res") {
      if (!value(o.resDir)) return std::nullopt;
    } else if (a == "--settings") {
      if (!value(o.settingsFile)) return std::nullopt;
    } else if (a == "--start-scene") {
      if (!value(o.startScene)) return std::nullopt;
    } else if (a == "--login")
      o.login = true;
    else if (a == "--replay") {
      if (!value(o.replayFile)) return std::nullopt;
    } else if (a == "--verify-worker")
      o.verifyWorker = true;
    else if (a == "--trace") {
      if (!value(o.traceFile)) return std::nullopt;
    } else if (a == "--script") {
      if (!value(o.scriptFile)) return std::nullopt;
    } else if (a == "--server") {
      if (!value(o.server)) return std::nullopt;
    } else if (a == "--ads") {
      if (!value(o.ads)) return std::nullopt;
    } else if (a == "--language") {
      if (!value(o.language)) return std::nullopt;
    } else if (a == "--reset-progress")
      o.resetProgress = true;
    else if (a == "--screenshot") {
      std::string v;
      if (!value(v)) return std::nullopt;
      const auto colon = v.find(':');
      // The time is read from a string that outlives the check of where reading stopped.
      const std::string time = colon == std::string::npos ? "" : v.substr(0, colon);
      char* end = nullptr;
      const double t = std::strtod(time.c_str(), &end);
      if (colon == std::string::npos || colon == 0 || colon + 1 == v.size() || *end) {
        error = "--screenshot wants T:FILE, got " + v;
        return std::nullopt;
      }
      o.screenshots.push_back({t, v.substr(colon + 1)});
    } else {
      error = "unknown option " + a;
      return std::nullopt;
    }
  }
  using Scenes = GameConfig::sceneConfig;
  if (o.platform != "desktop" && o.platform != "android" && o.platform != "iphone" && o.platform != "ipad") {
    error = "unknown platform " + o.platform + " (desktop, android, iphone or ipad)";
  } else if (o.startScene != Scenes::kSceneLogo && o.startScene != Scenes::kSceneLogin &&
             o.startScene != Scenes::kSceneGuide && o.startScene != Scenes::kSceneGame) {
    error = "unknown start scene " + o.startScene + " (kSceneLogo, kSceneLogin, kSceneGuide or kSceneGame)";
  } else if (!o.server.empty() && !GameSettings::isServerSetting(o.server)) {
    error = "--server must be embedded, none or an http(s) URL, not " + o.server;
  } else if (!o.ads.empty() && !GameSettings::isAdsSetting(o.ads)) {
    error = "--ads must be instant, simulate or none, not " + o.ads;
  } else if (!o.language.empty() && !GameSettings::isLanguageSetting(o.language)) {
    error = "--language must be zh or en, not " + o.language;
  }
  if (!error.empty()) return std::nullopt;
  return o;
}
