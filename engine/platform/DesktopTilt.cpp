/*
 * Turns keys, mouse, stick and sensor into one tilt and feeds it to the accelerometer channel at a
 * fixed rate. The input handlers only store their value and name the source that drives. update()
 * cuts the elapsed time into samples; for each, step() moves tilt_ to or towards target(), and
 * sampleFor() writes it as a reading. Only key steering is eased.
 */
#include "engine/platform/DesktopTilt.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/platform/TiltReading.h"

namespace engine {
namespace {
std::string lower(std::string s) {
  for (auto& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}
}  // namespace

void DesktopTilt::steeredBy(Source source) {
  source_ = source;
  quiet_ = false;
}

void DesktopTilt::onKey(const std::string& name, bool down) {
  auto bound = [key = lower(name)](const std::vector<std::string>& names) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return lower(n) == key; });
  };
  if (bound(controls_.left)) {
    left_ = down;
  } else if (bound(controls_.right)) {
    right_ = down;
  } else {
    return;
  }
  // A release counts as steering too, so letting go of a bound key takes over from another source.
  steeredBy(Source::Keys);
}

void DesktopTilt::onMouseX(double fraction) {
  if (!controls_.mouseSteers || !std::isfinite(fraction)) return;
  mouse_ = std::clamp(fraction, 0.0, 1.0) * 2 - 1;
  steeredBy(Source::Mouse);
}

void DesktopTilt::onStick(double value) {
  if (!std::isfinite(value)) return;
  value = std::clamp(value, -1.0, 1.0);
  // The cap below 1 keeps the divisor in the next lines above zero.
  const double dead = std::clamp(controls_.deadZone, 0.0, 0.99);
  double magnitude = std::abs(value);
  // Travel beyond the dead zone is stretched over the whole range, so nothing jumps at its edge:
  // with 0.15, a value of 0.575 gives 0.5 and 1 gives 1.
  stick_ = magnitude <= dead ? 0 : std::copysign((magnitude - dead) / (1 - dead), value);
  // A resting stick does not take the controls away from the mouse or the keys.
  if (stick_ != 0) steeredBy(Source::Stick);
}

void DesktopTilt::onSensor(double tilt) {
  if (!std::isfinite(tilt)) return;
  sensor_ = std::clamp(tilt, -1.0, 1.0);
  steeredBy(Source::Sensor);
}

double DesktopTilt::target() const {
  // Both sides held cancel out to level.
  double raw = (right_ ? 1.0 : 0.0) - (left_ ? 1.0 : 0.0);
  if (source_ == Source::Mouse) raw = mouse_;
  if (source_ == Source::Stick) raw = stick_;
  if (source_ == Source::Sensor) raw = sensor_;
  const double steered = raw * controls_.sensitivity * (controls_.invert ? -1 : 1);
  return std::clamp(steered, -1.0, 1.0);
}

void DesktopTilt::step(double dt) {
  double goal = target();
  if (source_ != Source::Keys || !(controls_.easeSeconds > 0)) {
    tilt_ = goal;
    return;
  }
  // With 0.3 s of easing, a sample of 1/60 s moves at most 1/18, so level to full takes 18
  // samples; min and max stop it at the goal.
  double reach = dt / controls_.easeSeconds;
  tilt_ = goal > tilt_ ? std::min(goal, tilt_ + reach) : std::max(goal, tilt_ - reach);
}

void DesktopTilt::update(double dt) {
  if (!(dt > 0)) return;
  pending_ += dt;
  int due = static_cast<int>(pending_ / kSampleInterval);
  if (due <= 0) return;
  // The rest is carried over: 0.04 s gives two samples and leaves about 0.0067 s.
  pending_ -= due * kSampleInterval;
  // The easing still covers the whole stall; only the readings are capped.
  if (due > kMaxCatchUp) {
    // With 20 due, 12 are eased in one step and 8 are sent.
    step((due - kMaxCatchUp) * kSampleInterval);
    due = kMaxCatchUp;
  }
  // A browser without a motion sensor steers from the keyboard as the desktop does.
  const TargetPlatform platform = getTargetPlatform();
  const bool sends = !quiet_ && (platform == TargetPlatform::Desktop || platform == TargetPlatform::Web);
  for (int i = 0; i < due; ++i) {
    step(kSampleInterval);
    if (sends) Accelerometer::push(sampleFor(tilt_, platform));
  }
}

AccelerometerSample DesktopTilt::sampleFor(double tilt, TargetPlatform platform) {
  tilt = std::clamp(tilt, -1.0, 1.0);
  // A right tilt asks for a clockwise turn, which the game reads from a negative value.
  double value = -tilt * tilt::kFullTurnReading;
  double reading = value;
  if (platform != TargetPlatform::Android) {
    double offLevel = std::abs(value) / tilt::kAngleFactor;
    // Level reads as -kLevelAngle, because -0.0 >= 0 holds and takes the first branch.
    reading = value >= 0 ? -(tilt::kLevelAngle - offLevel) : tilt::kLevelAngle - offLevel;
  }
  return AccelerometerSample{{1, 0, 0, reading}};
}

}  // namespace engine
