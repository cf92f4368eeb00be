#pragma once
#include <functional>

namespace engine {

// The one clock the whole game reads. The real loop feeds wall time; tests and the headless
// driver install a virtual source that advances in fixed steps from a fixed epoch, so a run
// replays exactly.
class Clock {
 public:
  // Seconds since the Unix epoch (wall or virtual).
  static double now();
  // Seconds since the Unix epoch, whole.
  static long long nowWholeSeconds();
  // Installs a virtual clock starting at epochSeconds; advance() moves it.
  static void useVirtual(double epochSeconds);
  static void advance(double seconds);
  // Time that did not happen for the game (a pause, a stall): now() stays behind its source by
  // the sum of what was forgotten.
  static void forget(double seconds);
  // Back to wall time.
  static void useWall();
  static bool isVirtual();
};

}  // namespace engine
