/*
 * Steers a DesktopTilt by how far the device leans, as the browser reports it. Construction
 * registers the orientation callback with this object as its user data, and destruction removes it
 * so that no event reaches a dead object. In between, each event's gamma goes through onLean() and
 * tiltForLean() to the tilt, which must live longer than this object.
 */
#include "engine/platform/WebTilt.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {
EM_BOOL orientationChanged(int, const EmscriptenDeviceOrientationEvent* e, void* user) {
  static_cast<WebTilt*>(user)->onLean(e->gamma);
  return EM_FALSE;
}

// iOS hands out orientation only after the player allowed it, asked from a touch.
EM_JS(void, askForTheSensorAtFirstTouch, (), {
  if (typeof DeviceOrientationEvent === "undefined" || typeof DeviceOrientationEvent.requestPermission !== "function")
    return;
  const ask = () => {
    DeviceOrientationEvent.requestPermission().catch(() => {});
    window.removeEventListener("touchend", ask, true);
  };
  window.addEventListener("touchend", ask, true);
});
}  // namespace

WebTilt::WebTilt(DesktopTilt& tilt) : tilt_(tilt) {
  emscripten_set_deviceorientation_callback(this, EM_FALSE, orientationChanged);
  askForTheSensorAtFirstTouch();
}

WebTilt::~WebTilt() { emscripten_set_deviceorientation_callback(nullptr, EM_FALSE, nullptr); }

double WebTilt::tiltForLean(double gammaDegrees) {
  // Needed before the clamp, which would let NaN through.
  if (!std::isfinite(gammaDegrees)) return 0;
  return std::clamp(gammaDegrees / kFullLeanDegrees, -1.0, 1.0);
}

void WebTilt::onLean(double gammaDegrees) {
  if (!std::isfinite(gammaDegrees)) return;  // a browser without the sensor sends nulls
  // Logged for the first usable reading only, since seen_ is set right after.
  if (!seen_) engine::log::info("tilt: the motion sensor steers");
  seen_ = true;
  tilt_.onSensor(tiltForLean(gammaDegrees));
}

}  // namespace engine
