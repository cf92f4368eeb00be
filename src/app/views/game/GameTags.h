#pragma once

// Every tag of the run in one place. The contact listener tells objects apart only by the tag of
// the node carrying the body, so the ranges below must not overlap; counters start where their
// range starts and grow by one per object.
namespace GameTags {

enum class WallSide { Left = 0, Right = 1 };

// Fixed tags.
constexpr int kAirPlane = 1000000;  // the plane's body sprite
constexpr int kMagnetField = -100000;

// Counter starts.
constexpr int kFirstSideWall = -99999;  // two per segment: left, then right
constexpr int kFirstConnectorWall = -55555;
constexpr int kFirstMeteor = 10000;
constexpr int kLastMeteor = 19999;      // the tick moves tags in this range as meteors
constexpr int kStarBase = 100000;       // a column's stars are kStarBase + 1, + 2, ...
constexpr int kSpeedUpBase = 10000000;  // pickups are base + the run's shared pickup count
constexpr int kMagnetBase = 20000000;
constexpr int kShieldBase = 30000000;
constexpr int kCheckLineBase = 40000000;
constexpr int kFirstTrap = 1;  // wall-mounted traps

// Range edges the contact listener sorts by.
constexpr int kSideWallBelow = -56000;  // side walls lie under this, connector walls above
constexpr int kTrapAbove = -50000;      // traps and meteors; the shield lets these pass
constexpr int kStarBelow = 200000;

// Segment k's left wall is the (2k - 1)-th side wall made, its right wall the next one.
constexpr int wallTag(int segment, WallSide side) {
  return kFirstSideWall + 2 * (segment - 1) + static_cast<int>(side);
}

}  // namespace GameTags
