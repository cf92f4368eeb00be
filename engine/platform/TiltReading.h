#pragma once

// What the fourth value of an accelerometer reading asks of the game it steers, typed once for
// the sources that make readings on a machine without a motion sensor and the game that turns
// them into the plane's rotation. On Android it is degrees of lean: the game turns the plane
// kTurnPerDegree degrees (clockwise for a negative lean) per degree, at most kLargestTurn either
// way. Elsewhere it is an angle, +-kLevelAngle when level, each degree away from level worth
// kAngleFactor of an Android degree.
namespace engine::tilt {

inline constexpr double kTurnPerDegree = 1.5;
inline constexpr double kLargestTurn = 50;
inline constexpr double kLevelAngle = 180;
inline constexpr double kAngleFactor = 0.7;
// The Android reading that asks for the largest turn.
inline constexpr double kFullTurnReading = kLargestTurn / kTurnPerDegree;

}  // namespace engine::tilt
