#pragma once
#include "engine/platform/DesktopTilt.h"

namespace engine {

// The phone's motion sensor in the browser: how far the upright phone leans left or right
// (device orientation's gamma) steers, through the same tilt readings as every other source. On
// iOS the page must ask for the sensor from a touch: that happens at the first one. Where no sensor
// reports (a laptop), the keys steer as on the desktop.
class WebMotionSensor {
 public:
  // Leaning this far (degrees) asks for the largest turn.
  static constexpr double kFullLeanDegrees = 30;

  explicit WebMotionSensor(DesktopTilt& tilt);
  ~WebMotionSensor();
  WebMotionSensor(const WebMotionSensor&) = delete;
  WebMotionSensor& operator=(const WebMotionSensor&) = delete;

  // -1..1 for a lean in degrees, right side down positive.
  static double tiltForLean(double gammaDegrees);
  void onLean(double gammaDegrees);
  bool sensorSeen() const { return seen_; }

 private:
  DesktopTilt& tilt_;
  bool seen_ = false;
};

}  // namespace engine
