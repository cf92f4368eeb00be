#pragma once
#include <optional>
#include <string>

// The analytics SDK of iPhone and iPad, reached through the native side; other platforms
// record nothing.
class GameAnalytics {
 public:
  // A progression event: status "start" or "complete", the progression's name, and a score
  // when there is one.
  static void addProgressionEvent(const std::string& status, const std::string& name,
                                  std::optional<int> score = std::nullopt);
};
