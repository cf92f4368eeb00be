#pragma once
#include <cstdint>
#include <string>

// The embedded server's clock: the game's clock, carried on past the time the server of an
// earlier launch on this data folder reached. A headless launch starts its virtual clock at a
// fixed epoch again; a server that saw time run backwards would judge a run flown in the last
// launch as flown after it is delivered (its flight budget not yet grown) and refuse it.
// The reach is kept in a file beside the server's database, once a second and at the end, so a
// launch that is killed loses at most a second of it.
class EmbeddedServerClock {
 public:
  explicit EmbeddedServerClock(std::string reachFile);
  // Seconds since the Unix epoch on the server's clock; safe from the server's threads.
  std::int64_t now() const;
  // Writes the clock's time to the reach file (the main thread).
  void keepReach() const;

 private:
  double seconds() const;
  std::string reachFile_;
  double offset_ = 0;  // how far the server's clock runs ahead of the game's
  mutable bool warned_ = false;
};
