#pragma once
#include <string>
#include <vector>

#include "engine/platform/Accelerometer.h"
#include "engine/platform/TargetPlatform.h"

namespace engine {

// Tilt for a machine without a motion sensor of its own. Keys, a game pad's left stick, (when the
// player asks for it) the mouse's horizontal position and a browser's sensor each steer; the one
// used last drives. On
// the desktop the result goes into the accelerometer channel as the platform's own readings, 60
// a second, so the game cannot tell it from a phone; a game on another target platform gets its
// readings from elsewhere (a script) and this source stays silent.
class DesktopTilt {
 public:
  static constexpr double kSampleInterval = 1.0 / 60;
  // After a long stall only this many readings are caught up; older ones would be stale anyway.
  static constexpr int kMaxCatchUp = 8;

  // What the player can set.
  struct Controls {
    std::vector<std::string> left{"Left", "A"};
    std::vector<std::string> right{"Right", "D"};
    double sensitivity = 1;    // tilt multiplier, before it is capped at full
    double deadZone = 0.15;    // stick travel around the centre that counts as level, 0..1
    double easeSeconds = 0.3;  // a held key reaches full tilt (a released one level) in this time
    bool invert = false;       // left steers right and right left
    bool mouseSteers = false;  // the pointer's place steers
  };

  DesktopTilt() = default;
  explicit DesktopTilt(Controls controls) : controls_(std::move(controls)) {}

  // Key names as the window system gives them, any case; keys not bound to a side are ignored.
  void onKey(const std::string& name, bool down);
  // 0 at the picture's left edge, 1 at its right edge: full left to full right (when the mouse
  // steers at all).
  void onMouseX(double fraction);
  // -1 full left to 1 full right; small values around the centre count as level.
  void onStick(double value);
  // A motion sensor's lean, -1 full left to 1 full right, taken as it is (a browser's sensor).
  void onSensor(double tilt);
  // Someone else (a script) feeds readings: this source keeps quiet until the player steers.
  void yieldToOtherReadings() { quiet_ = true; }
  // Advances by dt seconds and pushes one reading per 1/60 s elapsed.
  void update(double dt);

  // -1 full left, 0 level, 1 full right: "full" asks the game for its largest turn.
  double tilt() const { return tilt_; }

  // The reading a phone of the given platform would send for a tilt of -1..1.
  static AccelerometerSample sampleFor(double tilt, TargetPlatform platform);

 private:
  enum class Source { Keys, Mouse, Stick, Sensor };
  double target() const;
  void step(double dt);
  void steeredBy(Source source);

  Controls controls_;
  Source source_ = Source::Keys;
  bool quiet_ = false;
  bool left_ = false, right_ = false;
  double mouse_ = 0, stick_ = 0, sensor_ = 0;
  double tilt_ = 0;
  double pending_ = 0;
};

}  // namespace engine
