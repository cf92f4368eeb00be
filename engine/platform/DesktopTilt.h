#pragma once
#include <string>

#include "engine/platform/Accelerometer.h"
#include "engine/platform/TargetPlatform.h"

namespace engine {

// Tilt for a machine without a motion sensor. Arrow keys (or A/D), the mouse's horizontal
// position and a game pad's left stick each steer; the one used last drives. The result goes
// into the accelerometer channel as the target platform's own readings, 60 a second, so the game
// cannot tell it from a phone.
class DesktopTilt {
 public:
  static constexpr double kSampleInterval = 1.0 / 60;
  // A held key reaches full tilt, and a released one comes back to level, in this time.
  static constexpr double kKeyEaseSeconds = 0.3;
  static constexpr double kStickDeadZone = 0.15;
  // After a long stall only this many readings are caught up; older ones would be stale anyway.
  static constexpr int kMaxCatchUp = 8;

  // Key names as the window system gives them ("Left", "Right", "A", "D"), any case; other keys
  // are ignored.
  void onKey(const std::string& name, bool down);
  // 0 at the window's left edge, 1 at its right edge: full left to full right.
  void onMouseX(double fraction);
  // -1 full left to 1 full right; small values around the centre count as level.
  void onStick(double value);
  // Advances by dt seconds and pushes one reading per 1/60 s elapsed.
  void update(double dt);

  // -1 full left, 0 level, 1 full right: "full" asks the game for its largest turn.
  double tilt() const { return tilt_; }

  // The reading a phone of the given platform would send for a tilt of -1..1.
  static AccelerometerSample sampleFor(double tilt, TargetPlatform platform);

 private:
  enum class Source { Keys, Mouse, Stick };
  double target() const;
  void step(double dt);

  Source source_ = Source::Keys;
  bool left_ = false, right_ = false;
  double mouse_ = 0, stick_ = 0;
  double tilt_ = 0;
  double pending_ = 0;
};

}  // namespace engine
