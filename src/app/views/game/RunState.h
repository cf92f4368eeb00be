#pragma once
#include <array>
#include <map>
#include <memory>

#include "app/views/game/TrapConfigRecord.h"
#include "engine/core/Geometry.h"

class GameAirPlane;

// What the run's parts share. Each piece has one writer, named beside it; any part may read it.
struct RunState {
  static constexpr int kSpeedLevels = 5;
  // One movement tick, in seconds, and the metres of a screen unit.
  static constexpr double updateSpeed = 1.0 / 60;
  static constexpr double pixelToMeter = 0.01;

  // The layer: its size and the plane on it.
  engine::Size screen;
  std::weak_ptr<GameAirPlane> plane;

  // The layer's movement tick: metres flown, the score (metres times the level's multiplier) and
  // the world's sideways shift so far, in units.
  double flyCount = 0;
  double flyScore = 0;
  double moveX = 0;

  // Contacts: the segment the plane flies in; a check line passed makes it the next one.
  int checkLine = 1;
  // Bounce and shield: traps cannot destroy the plane.
  bool noEnemy = false;

  // Speed: the level (1 to 5), units per tick now and at level 1, the levels' multipliers, the
  // start-of-run countdown, and the seconds flown above level 1.
  int speedLevel = 1;
  double moveSpeed = 0;
  double baseMoveSpeed = 0;
  std::array<double, kSpeedLevels> multipliers{1, 1, 1, 1, 1};
  bool countdownRunning = true;
  double timeAboveLevelOne = 0;

  // Bounce: the plane spins off a side wall while the world slides it by this much per tick.
  bool bouncing = false;
  double bounceXSpeed = 0;
  double bounceYSpeed = 0;

  // Stars: collected this run.
  int starNum = 0;
  // Death: the plane is destroyed and waits for a relive or the run's end.
  bool planeDestroyed = false;

  // Course: the last segment laid, and every segment laid so far by number.
  int trajectoryNum = 1;
  std::map<int, TrapConfigRecord> laidSegments;

  double multiplier() const { return multipliers[speedLevel - 1]; }
  // Segment k as laid, or nullptr before it is.
  const TrapConfigRecord* laidSegment(int segment) const {
    auto it = laidSegments.find(segment);
    return it == laidSegments.end() ? nullptr : &it->second;
  }
};
