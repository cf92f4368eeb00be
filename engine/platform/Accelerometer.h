#pragma once
#include <functional>
#include <memory>

namespace engine {

class Node;

// One reading as the native side sends it: four numbers. A tilt reading has the flag 1 in the
// first place and the tilt in the fourth; what the tilt means depends on the target platform.
struct AccelerometerSample {
  double values[4] = {0, 0, 0, 0};
};

struct AccelerometerEvent {
  double time = 0;  // clock seconds when the reading was handed to the listeners
};

// The channel the game reads tilt from. Readings may be pushed from any thread; they are queued
// and handed to the listeners on the main thread, in arrival order, in the frame's input phase.
class Accelerometer {
 public:
  using Listener = std::function<void(const AccelerometerEvent&, double, double, double, double)>;
  // Readings beyond this many waiting at once are dropped, oldest first: a stalled frame loop
  // must not pile up stale tilt.
  static constexpr std::size_t kMaxQueued = 240;

  // A switched-off channel drops what is pushed, as a phone sends nothing while it is off.
  static void setEnabled(bool on);
  static bool isEnabled();

  static void push(double a, double b, double c, double d);
  static void push(const AccelerometerSample& sample);

  // Main thread, input phase.
  static void dispatchPending();

  // The listener lives as long as its owner node; the returned id removes it earlier.
  static int addListener(const std::shared_ptr<Node>& owner, Listener listener);
  static void removeListener(int id);
  static std::size_t listenerCount();

  // Back to the start state (off, nothing queued, no listeners): a fresh game.
  static void reset();
};

}  // namespace engine
