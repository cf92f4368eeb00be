#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace updraft::server {

// What a run commit can honestly carry, derived from the shared tables (Item, Trajectory,
// Achievement): the fastest plane at its top level, dashing where it can, on the course as the
// table lays it, row after row.
class CommitLimits {
 public:
  CommitLimits();

  // The highest score a run can reach in this many seconds of flight.
  double scoreCeiling(double seconds) const;
  // The least flight a run needs to reach this score and pick up this many stars, at the fastest
  // rates: the score's metres at the top scoring rate, the stars at the densest segment's
  // stars per metre climbed at the top climbing rate.
  double flightSeconds(double score, std::int64_t gold) const;
  // The most stars a run with this score can have picked up: those of every segment laid by the
  // time it has climbed that far (the climb is never more than the score).
  std::int64_t goldCeiling(double score) const;
  // How many achievements pay this many stars; 0 for a count no achievement pays.
  int achievementsPaying(std::int64_t count) const;

 private:
  struct Segment {
    double climb = 0;        // the least the segment climbs
    std::int64_t stars = 0;  // the most it holds
  };
  // Adds the stars of the segments, laid one after another from `start` on, that begin at or
  // below the climb; `start` ends where the first one beyond it begins.
  static void addSegmentsBelow(const std::vector<Segment>& segments, double climb, double& start, std::int64_t& stars);

  double scorePerSecond_ = 0;
  double starsPerSecond_ = 0;
  std::vector<Segment> firstPass_;  // every row once
  std::vector<Segment> loop_;       // the rows repeated past the last one
  double loopClimb_ = 0;
  std::int64_t loopStars_ = 0;
  std::map<std::int64_t, int> achievementCounts_;
};

}  // namespace updraft::server
