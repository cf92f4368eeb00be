/*
 * Turns the browser's device orientation events into steering for a DesktopTilt. The constructor
 * registers a callback that carries this object's address; each event passes through it to
 * onLean(), which scales the lean and hands it on. The tilt is held by reference, so it must
 * outlive this object.
 */
#include "engine/platform/WebMotionSensor.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"

namespace engine {
namespace {
EM_BOOL orientationChanged(int, const EmscriptenDeviceOrientationEvent* e, void* user) {
  static_cast<WebMotionSensor*>(user)->onLean(e->gamma);
  return EM_FALSE;
}

// iOS hands out orientation only after the player allowed it, asked from a touch.
// clang-format off
EM_JS(void, askForTheSensorAtFirstTouch, (), {
  if (typeof DeviceOrientationEvent === "undefined" || typeof DeviceOrientationEvent.requestPermission !== "function")
    return;
  const ask = () => {
    DeviceOrientationEvent.requestPermission().catch(() => {});
    window.removeEventListener("touchend", ask, true);
  };
  window.addEventListener("touchend", ask, true);
});
// clang-format on
}  // namespace

WebMotionSensor::WebMotionSensor(DesktopTilt& tilt) : tilt_(tilt) {
  emscripten_set_deviceorientation_callback(this, EM_FALSE, orientationChanged);
  askForTheSensorAtFirstTouch();
}

// The registered callback holds a raw pointer to this object, so it has to be removed before the
// object goes.
WebMotionSensor::~WebMotionSensor() { emscripten_set_deviceorientation_callback(nullptr, EM_FALSE, nullptr); }

double WebMotionSensor::tiltForLean(double gammaDegrees) {
  if (!std::isfinite(gammaDegrees)) return 0;
  // 15 degrees gives 15 / 30 = 0.5; -45 gives -1.5, which is held at -1.
  return std::clamp(gammaDegrees / kFullLeanDegrees, -1.0, 1.0);
}

void WebMotionSensor::onLean(double gammaDegrees) {
  if (!std::isfinite(gammaDegrees)) return;  // a browser without the sensor sends nulls
  if (!seen_) engine::log::info("tilt: the motion sensor steers");
  seen_ = true;
  tilt_.onSensor(tiltForLean(gammaDegrees));
}

}  // namespace engine
