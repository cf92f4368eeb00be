#pragma once

// Flight figures that the game flies by and the server judges commits by.
inline constexpr double kUnitsPerSecondPerSpeed = 7.2;  // an Item's `speed` of 1, in units per second
inline constexpr double kUnitsPerMetre = 100;
// During a gift dash the plane flies at this share of its base speed, whatever its level.
inline constexpr double kGiftDashSpeedShare = 2.5;
