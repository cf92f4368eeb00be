#include "engine/platform/DesktopTilt.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine {
namespace {
// The game turns the plane by -1.5 degrees per degree of reading, at most 50 degrees either way.
constexpr double kFullTurnReading = 50.0 / 1.5;
// Away from Android the reading is an angle, +-180 when level; each degree away from level is
// worth 0.7 of an Android degree.
constexpr double kAngleFactor = 0.7;

std::string lower(std::string s) {
  for (auto& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}
}  // namespace

void DesktopTilt::onKey(const std::string& name, bool down) {
  auto key = lower(name);
  if (key == "left" || key == "a") {
    left_ = down;
  } else if (key == "right" || key == "d") {
    right_ = down;
  } else {
    return;
  }
  source_ = Source::Keys;
}

void DesktopTilt::onMouseX(double fraction) {
  if (!std::isfinite(fraction)) return;
  mouse_ = std::clamp(fraction, 0.0, 1.0) * 2 - 1;
  source_ = Source::Mouse;
}

void DesktopTilt::onStick(double value) {
  if (!std::isfinite(value)) return;
  value = std::clamp(value, -1.0, 1.0);
  double magnitude = std::abs(value);
  stick_ = magnitude <= kStickDeadZone ? 0 : std::copysign((magnitude - kStickDeadZone) / (1 - kStickDeadZone), value);
  // A resting stick does not take the controls away from the mouse or the keys.
  if (stick_ != 0) source_ = Source::Stick;
}

double DesktopTilt::target() const {
  switch (source_) {
    case Source::Mouse: return mouse_;
    case Source::Stick: return stick_;
    case Source::Keys: break;
  }
  return (right_ ? 1.0 : 0.0) - (left_ ? 1.0 : 0.0);
}

void DesktopTilt::step(double dt) {
  double goal = target();
  if (source_ != Source::Keys) {
    tilt_ = goal;
    return;
  }
  double reach = dt / kKeyEaseSeconds;
  tilt_ = goal > tilt_ ? std::min(goal, tilt_ + reach) : std::max(goal, tilt_ - reach);
}

void DesktopTilt::update(double dt) {
  if (!(dt > 0)) return;
  pending_ += dt;
  int due = static_cast<int>(pending_ / kSampleInterval);
  if (due <= 0) return;
  pending_ -= due * kSampleInterval;
  // The easing still covers the whole stall; only the readings are capped.
  if (due > kMaxCatchUp) {
    step((due - kMaxCatchUp) * kSampleInterval);
    due = kMaxCatchUp;
  }
  auto platform = getTargetPlatform();
  for (int i = 0; i < due; ++i) {
    step(kSampleInterval);
    Accelerometer::push(sampleFor(tilt_, platform));
  }
}

AccelerometerSample DesktopTilt::sampleFor(double tilt, TargetPlatform platform) {
  tilt = std::clamp(tilt, -1.0, 1.0);
  // A right tilt asks for a clockwise turn, which the game reads from a negative value.
  double value = -tilt * kFullTurnReading;
  double reading = value;
  if (platform != TargetPlatform::Android) {
    double offLevel = std::abs(value) / kAngleFactor;
    reading = value >= 0 ? -(180 - offLevel) : 180 - offLevel;
  }
  return AccelerometerSample{{1, 0, 0, reading}};
}

}  // namespace engine
