/*
 * Lays settings from a JSON file and from environment variables over the values a GameSettings
 * already holds. loadFile() gives each JSON object a Reader, which checks one key at a time,
 * leaves the field alone when the key is missing or bad, and remembers which keys were asked for.
 * A Reader keeps only its first error, while unknown keys merely add warnings. Nothing is undone:
 * after a false return, good values from that file may already be in place. Call loadFile() before
 * loadEnvironment(), since the later one wins.
 */
#include "GameSettings.h"

#include <cctype>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>

#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyNames.h"

namespace {
using nlohmann::json;

// Reads one key of an object into a field, checking its kind and range; names the key when not.
class Reader {
 public:
  // Keeps references to object and warnings, so both must outlive the Reader.
  Reader(const json& object, std::string prefix, std::vector<std::string>& warnings)
      : object_(object), prefix_(std::move(prefix)), warnings_(warnings) {}

  void number(const char* key, double& into, double lowest, double highest) {
    const json* v = find(key);
    if (!v) return;
    // The kind is tested first because get<double>() throws on a string; both bounds are allowed,
    // and a whole number such as 1 passes.
    if (!v->is_number() || v->get<double>() < lowest || v->get<double>() > highest)
      fail(key, "a number from " + show(lowest) + " to " + show(highest));
    else
      into = v->get<double>();
  }
  void flag(const char* key, bool& into) {
    const json* v = find(key);
    if (!v) return;
    if (!v->is_boolean())
      fail(key, "true or false");
    else
      into = v->get<bool>();
  }
  void text(const char* key, std::string& into, bool (*valid)(const std::string&) = nullptr,
            const char* what = "a string") {
    const json* v = find(key);
    if (!v) return;
    if (!v->is_string() || (valid && !valid(v->get<std::string>())))
      fail(key, what);
    else
      into = v->get<std::string>();
  }
  void keys(const char* key, std::vector<std::string>& into) {
    const json* v = find(key);
    if (!v) return;
    bool ok = v->is_array() && !v->empty();
    // A value of another kind, or an empty list, is replaced by an empty array here, so the loop
    // never looks into it.
    for (const auto& k : ok ? *v : json::array()) ok = ok && k.is_string() && !k.get<std::string>().empty();
    if (!ok) return fail(key, "a list of key names such as [\"Left\", \"A\"]");
    for (const auto& k : *v)
      if (!engine::isKeyName(k.get<std::string>()))
        return fail(key,
                    "a list of key names such as [\"Left\", \"A\"]; no key is called \"" + k.get<std::string>() + "\"");
    // Replaces the whole list: ["A"] leaves A alone, with no default kept beside it.
    into = v->get<std::vector<std::string>>();
  }
  // Null means missing or of the wrong kind; only the second records an error.
  const json* object(const char* key) {
    const json* v = find(key);
    if (v && !v->is_object()) {
      fail(key, "an object");
      return nullptr;
    }
    return v;
  }
  // Warns about every key that nothing read.
  void warnUnknown() {
    // known_ is filled by find(), so this must come after the last read, or valid keys would be
    // reported as unknown.
    for (const auto& [key, _] : object_.items())
      if (!known_.count(key)) warnings_.push_back("unknown setting \"" + prefix_ + key + "\" (ignored)");
  }
  const std::string& error() const { return error_; }
  void failWith(const std::string& message) {
    if (error_.empty()) error_ = message;
  }

 private:
  const json* find(const char* key) {
    known_.insert(key);
    auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
  }
  void fail(const char* key, const std::string& what) {
    if (error_.empty()) error_ = "\"" + prefix_ + key + "\" must be " + what;
  }
  static std::string show(double v) {
    // Six decimals, then trailing zeros and a bare point go: 0.95 is "0.950000" and shows as 0.95;
    // 600 is "600.000000", where the point shields the number's own zeros.
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
  }
  const json& object_;
  std::string prefix_;
  std::vector<std::string>& warnings_;
  std::set<std::string> known_;
  std::string error_;
};
std::string lower(std::string s) {
  // std::tolower is undefined for a negative char, hence the unsigned char.
  for (auto& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

// The first key bound to both sides, or empty.
std::string keyOnBothSides(const engine::DesktopTilt::Controls& c) {
  for (const auto& l : c.left)
    for (const auto& r : c.right)
      if (lower(l) == lower(r)) return l;
  return {};
}

// "line L, column C" of the byte where the parser stopped (1-based, counted in bytes).
std::string placeOf(const std::string& text, std::size_t byte) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
    if (text[i] == '\n')
      ++line, column = 1;
    else
      ++column;
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}
}  // namespace

GameSettings& gameSettings() {
  // Built on the first call, then the same object for every caller.
  static GameSettings s;
  return s;
}

bool GameSettings::isServerSetting(const std::string& value) {
  // The host needs at least one character, so a URL that goes from the slashes straight to a port
  // fails; icase covers the URL alone, so "None" is refused.
  static const std::regex url(R"(https?://[^/\s:]+(:[0-9]{1,5})?(/\S*)?)", std::regex::icase);
  return value == "embedded" || value == "none" || std::regex_match(value, url);
}

bool GameSettings::isAdsSetting(const std::string& value) {
  return value == "instant" || value == "simulate" || value == "none";
}

bool GameSettings::isLanguageSetting(const std::string& value) { return value == "zh" || value == "en"; }

std::string GameSettings::editionLanguage(const std::vector<std::string>& preferred) const {
  if (!language.empty()) return language;
  for (const auto& l : preferred)
    if (l == "en" || l == "zh") return l;
  return "zh";
}

bool GameSettings::loadFile(const std::string& path, bool required, std::string& error,
                            std::vector<std::string>& warnings) {
  auto text = engine::FileUtils::readFile(path);
  if (!text) {
    if (required) error = "settings file " + path + " cannot be read";
    return !required;
  }
  json j;
  try {
    j = json::parse(*text);
  } catch (const json::parse_error& e) {
    error = "settings file " + path + " is not valid JSON at " + placeOf(*text, e.byte);
    return false;
  }
  if (!j.is_object()) {
    error = "settings file " + path + " is not a JSON object";
    return false;
  }
  Reader top(j, "", warnings);
  top.flag("showFps", showFps);
  top.text("server", server, isServerSetting, "\"embedded\", \"none\" or an http(s) URL");
  top.text("analyticsGameKey", analyticsGameKey);
  top.text("analyticsSecretKey", analyticsSecretKey);
  top.text("ads", ads, isAdsSetting, "\"instant\", \"simulate\" or \"none\"");
  top.number("httpConnectTimeout", httpConnectTimeout, 0.1, 600);
  top.number("httpReadTimeout", httpReadTimeout, 0.1, 600);
  top.number("httpDeadline", httpDeadline, 0.1, 600);
  top.number("retryFirstSeconds", retryFirstSeconds, 0.01, 3600);
  top.number("retryLongestSeconds", retryLongestSeconds, 0.01, 3600);
  top.number("musicVolume", musicVolume, 0, 1);
  top.number("effectVolume", effectVolume, 0, 1);
  top.text("language", language, isLanguageSetting, "\"zh\" or \"en\"");
  std::string problem;
  if (const json* c = top.object("controls")) {
    Reader keys(*c, "controls.", warnings);
    keys.keys("left", controls.left);
    keys.keys("right", controls.right);
    keys.keys("pause", pauseKeys);
    keys.number("sensitivity", controls.sensitivity, 0.1, 10);
    keys.number("deadZone", controls.deadZone, 0, 0.95);
    keys.number("easeSeconds", controls.easeSeconds, 0, 5);
    keys.flag("invert", controls.invert);
    keys.flag("mouseSteers", controls.mouseSteers);
    // Compared after both lists are read, so a file that sets only "left" is checked against the
    // right keys already in place; "a" and "A" count as one key.
    if (auto both = keyOnBothSides(controls); !both.empty())
      keys.failWith("key \"" + both + "\" is bound to both \"controls.left\" and \"controls.right\"");
    keys.warnUnknown();
    problem = keys.error();
  }
  // One message is reported, and a top-level error takes the place of one from controls.
  if (!top.error().empty()) problem = top.error();
  top.warnUnknown();
  if (!problem.empty()) {
    error = "settings file " + path + ": " + problem;
    return false;
  }
  return true;
}

bool GameSettings::loadEnvironment(std::string& error) {
  // A variable that is set replaces the value even when it is empty; an unset one leaves it.
  auto env = [](const char* name, std::string& into) {
    if (const char* v = std::getenv(name)) into = v;
  };
  env("UPDRAFT_SERVER", server);
  env("UPDRAFT_ADS", ads);
  env("UPDRAFT_ANALYTICS_GAME_KEY", analyticsGameKey);
  env("UPDRAFT_ANALYTICS_SECRET_KEY", analyticsSecretKey);
  if (!isServerSetting(server))
    error = "UPDRAFT_SERVER must be \"embedded\", \"none\" or an http(s) URL, not " + server;
  else if (!isAdsSetting(ads))
    error = "UPDRAFT_ADS must be \"instant\", \"simulate\" or \"none\", not " + ads;
  // Looks at error itself, so the caller must pass it in empty; text left from before would read
  // as a failure.
  return error.empty();
}
