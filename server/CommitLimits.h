#pragma once

#include <cstdint>
#include <map>

namespace updraft::server {

// What one run commit can honestly carry, derived from the shared tables (Item, Trajectory,
// Achievement): the fastest plane at its top level, dashing where it can, and the densest course.
class CommitLimits {
public:
  // Flown time is judged generously: the measured seconds plus this share and these seconds, so
  // clock steps, network delays and whole-second clocks never refuse an honest run.
  static constexpr double kTimeShare = 1.1;
  static constexpr double kSpareSeconds = 10;

  CommitLimits();

  // The highest score a run can reach in this many seconds of flight.
  double scoreCeiling(std::int64_t seconds) const;
  // The most stars a run with this score can have picked up (the distance is never more than the
  // score, and the segment being entered may be collected in full).
  std::int64_t goldCeiling(double score) const;
  // How many achievements pay this many stars; 0 for a count no achievement pays.
  int achievementsPaying(std::int64_t count) const;

private:
  double scorePerSecond_ = 0;
  double starsPerMetre_ = 0;
  std::int64_t starsInOneSegment_ = 0;
  std::map<std::int64_t, int> achievementCounts_;
};

}  // namespace updraft::server
