/*
 * Turns argv into a DriverOptions through three tables: switches set a bool, text flags copy their
 * value, and reader flags convert theirs and word their own errors. parseDriverOptions looks each
 * argument up in them and takes the next argument as the value where one is needed. Values from a
 * fixed set are judged by checkChoices after the whole line is read, so a repeated flag is judged
 * by its last value. The usage text is a separate literal, so a flag added to a table has to be
 * described there by hand.
 */
#include "DriverOptions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "GameSettings.h"
#include "app/core/GameConfig.h"

// The pointer is to a static literal, so callers must not free it. Inside the raw string a closing
// parenthesis directly followed by a double quote would end the text early. The default epoch is
// spelled out here and has to follow DriverOptions::kDefaultEpoch.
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

namespace {

// The flags that only switch something on.
struct Switch {
  const char* flag;
  // A pointer to member says which bool to set, not in which object; parseDriverOptions applies it
  // to its own options with o.*.
  bool DriverOptions::*field;
};
const Switch kSwitches[] = {{"--headless", &DriverOptions::headless},
                            {"--profile-startup", &DriverOptions::profileStartup},
                            {"--help", &DriverOptions::help},
                            {"-h", &DriverOptions::help},
                            {"--version", &DriverOptions::version},
                            {"--fps", &DriverOptions::showFps},
                            {"--login", &DriverOptions::login},
                            {"--verify-worker", &DriverOptions::verifyWorker},
                            {"--reset-progress", &DriverOptions::resetProgress}};

// The flags whose value is kept as given; checkChoices looks at the ones with a fixed set.
struct Text {
  const char* flag;
  std::string DriverOptions::*field;
};
const Text kTexts[] = {{"--platform", &DriverOptions::platform},
                       {"--data-dir", &DriverOptions::dataDir},
                       {"--res", &DriverOptions::resDir},
                       {"--settings", &DriverOptions::settingsFile},
                       {"--start-scene", &DriverOptions::startScene},
                       {"--replay", &DriverOptions::replayFile},
                       {"--trace", &DriverOptions::traceFile},
                       {"--script", &DriverOptions::scriptFile},
                       {"--server", &DriverOptions::server},
                       {"--ads", &DriverOptions::ads},
                       {"--language", &DriverOptions::language}};

// The flags whose value is read into something else: each says what is wrong in `error`.
using Reader = bool (*)(const std::string& flag, const std::string& value, DriverOptions& o, std::string& error);

// Reading must stop exactly at the terminator and have consumed something: "1e3" passes, "12s" and
// "" fail. `into` is written even on failure, so callers read into a local and copy it only on
// success.
bool readNumber(const std::string& flag, const std::string& value, double& into, std::string& error) {
  char* end = nullptr;
  into = std::strtod(value.c_str(), &end);
  if (end != value.c_str() && !*end) return true;
  error = flag + ": not a number: " + value;
  return false;
}

bool readWindow(const std::string&, const std::string& value, DriverOptions& o, std::string& error) {
  char* mid = nullptr;
  char* end = nullptr;
  const long w = std::strtol(value.c_str(), &mid, 10);
  // For "800x600" the first read stops at the x and the second starts just after it. Without an x,
  // `end` stays null, which is why the check below tests for the x before it looks through `end`.
  const long h = (*mid == 'x') ? std::strtol(mid + 1, &end, 10) : 0;
  // "800x" fails because its height reads as 0, and a number too big for long is clamped by strtol
  // and so lands above 16384. What passes fits an int, so the casts below lose nothing.
  if (*mid != 'x' || !end || *end || w < 64 || h < 64 || w > 16384 || h > 16384) {
    error = "--window wants WIDTHxHEIGHT (64 to 16384 each), got " + value;
    return false;
  }
  o.windowWidth = static_cast<int>(w);
  o.windowHeight = static_cast<int>(h);
  return true;
}

bool readSeconds(const std::string& flag, const std::string& value, DriverOptions& o, std::string& error) {
  double s = 0;
  if (!readNumber(flag, value, s, error)) return false;
  // Written as a negated comparison so that NaN, which strtod accepts, is refused too; isfinite
  // then stops infinity. Zero is allowed.
  if (!(s >= 0) || !std::isfinite(s)) {
    error = "--seconds must be zero or more, not " + value;
    return false;
  }
  o.seconds = s;
  return true;
}

// No lower bound here, unlike --seconds: a negative value is a start before 1970.
bool readEpoch(const std::string& flag, const std::string& value, DriverOptions& o, std::string& error) {
  double s = 0;
  if (!readNumber(flag, value, s, error)) return false;
  o.epoch = s;
  return true;
}

bool readScreenshot(const std::string&, const std::string& value, DriverOptions& o, std::string& error) {
  // The first colon splits, so the file name may hold more of them: "2.5:a:b.png" is time 2.5 and
  // file "a:b.png".
  const auto colon = value.find(':');
  // The time is read from a string that outlives the check of where reading stopped.
  const std::string time = colon == std::string::npos ? "" : value.substr(0, colon);
  char* end = nullptr;
  const double t = std::strtod(time.c_str(), &end);
  // An empty time needs its own test (colon == 0), since strtod on "" leaves `end` at the
  // terminator, just as a complete number does.
  if (colon == std::string::npos || colon == 0 || colon + 1 == value.size() || *end) {
    error = "--screenshot wants T:FILE, got " + value;
    return false;
  }
  // Repeats add up, in the order given; GameProgram::setUp sorts them by time before the run.
  o.screenshots.push_back({t, value.substr(colon + 1)});
  return true;
}

const std::pair<const char*, Reader> kReaders[] = {
    {"--window", readWindow}, {"--seconds", readSeconds}, {"--epoch", readEpoch}, {"--screenshot", readScreenshot}};

// What is wrong with the values that must be one of a few, or empty.
std::string checkChoices(const DriverOptions& o) {
  using Scenes = GameConfig::sceneConfig;
  // Platform and start scene have defaults, so an empty value is refused for them.
  // GameProgram::setUp dereferences the parsed platform without testing it and relies on this
  // check.
  if (o.platform != "desktop" && o.platform != "android" && o.platform != "iphone" && o.platform != "ipad")
    return "unknown platform " + o.platform + " (desktop, android, iphone or ipad)";
  if (o.startScene != Scenes::kSceneLogo && o.startScene != Scenes::kSceneLogin &&
      o.startScene != Scenes::kSceneGuide && o.startScene != Scenes::kSceneGame)
    return "unknown start scene " + o.startScene + " (kSceneLogo, kSceneLogin, kSceneGuide or kSceneGame)";
  // Empty passes for the server, ads and language: GameProgram::loadSettings then leaves the value
  // from the settings in place.
  if (!o.server.empty() && !GameSettings::isServerSetting(o.server))
    return "--server must be embedded, none or an http(s) URL, not " + o.server;
  if (!o.ads.empty() && !GameSettings::isAdsSetting(o.ads))
    return "--ads must be instant, simulate or none, not " + o.ads;
  if (!o.language.empty() && !GameSettings::isLanguageSetting(o.language))
    return "--language must be zh or en, not " + o.language;
  return "";
}

}  // namespace

std::optional<DriverOptions> parseDriverOptions(int argc, char** argv, std::string& error) {
  DriverOptions o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Works for both Switch and Text, as each has a `flag`. The match is exact, so "--fps=1" is an
    // unknown option.
    const auto isFlag = [&](const auto& entry) { return a == entry.flag; };
    if (const auto* s = std::find_if(std::begin(kSwitches), std::end(kSwitches), isFlag); s != std::end(kSwitches)) {
      o.*(s->field) = true;
      continue;
    }
    const auto* text = std::find_if(std::begin(kTexts), std::end(kTexts), isFlag);
    const auto* reader =
        std::find_if(std::begin(kReaders), std::end(kReaders), [&](const auto& r) { return a == r.first; });
    // Tested before the missing value, so an unknown option at the end of the line is reported as
    // unknown.
    if (text == std::end(kTexts) && reader == std::end(kReaders)) {
      error = "unknown option " + a;
      return std::nullopt;
    }
    if (i + 1 >= argc) {
      error = a + " needs a value";
      return std::nullopt;
    }
    // Stepping i keeps the value from being read as a flag. It is taken whatever it looks like:
    // "--trace --fps" traces to a file named --fps and leaves the counter off.
    const std::string value = argv[++i];
    // One of the two tables matched, so when it is not the text one, `reader` points at a real
    // entry.
    if (text != std::end(kTexts))
      o.*(text->field) = value;
    else if (!reader->second(a, value, o, error))
      return std::nullopt;
  }
  // The assignment also clears whatever the caller's string held, so `error` is empty on success.
  error = checkChoices(o);
  if (!error.empty()) return std::nullopt;
  return o;
}
