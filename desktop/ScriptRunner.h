#pragma once
#include <functional>
#include <string>
#include <vector>

// Timed input for the driver, one command a line: "T verb args...". Lines starting with "#"
// and blank lines are skipped.
struct ScriptLine {
  double t = 0;
  std::string verb;
  std::vector<std::string> args;
  int lineNumber = 0;
};

class ScriptRunner {
 public:
  using Handler = std::function<void(const ScriptLine&)>;
  // Returns false with a message naming the bad line.
  bool load(const std::string& text, std::string& error);
  // Runs every line due at time `now` (seconds since start), in file order.
  void runDue(double now, const Handler& handler);
  bool hasVerb(const std::string& verb) const;
  bool done() const { return next_ >= lines_.size(); }

 private:
  std::vector<ScriptLine> lines_;
  std::size_t next_ = 0;
};
