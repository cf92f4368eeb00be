/*
 * Parses the whole script up front, so a malformed line is reported before a single command runs,
 * then hands the lines out as the clock passes them. load has to come before runDue, whose cursor
 * next_ only moves forward, so a line is run once.
 */
#include "ScriptRunner.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace {
// Each verb with the least number of arguments it takes; extra words are kept and reach the
// handler.
const std::vector<std::pair<std::string, std::size_t>> kVerbs = {
    {"tap", 2},    {"tap-picture", 1}, {"down", 2}, {"move", 2},       {"up", 2},   {"tilt", 1},
    {"native", 1}, {"key", 1},         {"type", 1}, {"screenshot", 1}, {"dump", 1}, {"focus", 1}};
}

bool ScriptRunner::load(const std::string& text, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    std::istringstream words(line);
    std::string t;
    ScriptLine s;
    s.lineNumber = n;
    words >> t >> s.verb;
    char* end = nullptr;
    s.t = std::strtod(t.c_str(), &end);
    // The whole word must be a number: "abc" leaves end at the start, and "1.5s" leaves it on the
    // "s".
    if (end == t.c_str() || *end || s.t < 0) {
      error = "script line " + std::to_string(n) + ": bad time '" + t + "'";
      return false;
    }
    for (std::string w; words >> w;) s.args.push_back(w);
    auto verb = std::find_if(kVerbs.begin(), kVerbs.end(), [&](const auto& v) { return v.first == s.verb; });
    if (verb == kVerbs.end()) {
      error = "script line " + std::to_string(n) + ": unknown command '" + s.verb + "'";
      return false;
    }
    if (s.args.size() < verb->second) {
      error = "script line " + std::to_string(n) + ": '" + s.verb + "' needs " + std::to_string(verb->second) +
              " argument(s)";
      return false;
    }
    if (s.verb == "focus" && s.args[0] != "on" && s.args[0] != "off") {
      error = "script line " + std::to_string(n) + ": 'focus' takes on or off";
      return false;
    }
    lines_.push_back(std::move(s));
  }
  // Stable, so lines with equal times keep their file order.
  std::stable_sort(lines_.begin(), lines_.end(), [](const ScriptLine& a, const ScriptLine& b) { return a.t < b.t; });
  return true;
}

// A long frame may run several lines in one call. The cursor advances before the handler runs, so
// done() is already true inside the last line's handler.
void ScriptRunner::runDue(double now, const Handler& handler) {
  // A tiny tolerance so "1.5" runs on the frame that reaches 1.5 s despite float steps.
  while (next_ < lines_.size() && lines_[next_].t <= now + 1e-6) handler(lines_[next_++]);
}

bool ScriptRunner::hasVerb(const std::string& verb) const {
  return std::any_of(lines_.begin(), lines_.end(), [&](const ScriptLine& l) { return l.verb == verb; });
}
