#include "server/CommitLimits.h"

#include "config/Achievement.h"
#include "config/ConfigError.h"
#include "config/ConfigList.h"
#include "config/Flight.h"
#include "config/Item.h"
#include "config/Trajectory.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace updraft::server {

namespace {

// The course is laid this far above the plane, so its stars exist before it gets there.
constexpr double kLaidAheadMetres = 50;

struct TopRates {
  double climbPerSecond = 0;  // metres of distance
  double scorePerSecond = 0;
};

// The plane whose top level climbs and scores the most: the distance grows with the level's
// speed (a dash flies faster still), the score with the distance times the level's multiplier.
TopRates fastestPlane() {
  TopRates fastest;
  const ItemTable items = shippedItemTable();
  for (const auto& [id, item] : items.rows()) {
    if (item.type != kItemTypePlane) continue;
    const ConfigEntry levels = parseConfigNumbers(item.speed_up);
    const double top = *std::max_element(levels.begin(), levels.end());
    const double metresPerSecond = kUnitsPerSecondPerSpeed * item.speed / kUnitsPerMetre;
    const double climb = metresPerSecond * std::max(top, kGiftDashSpeedShare);
    fastest.climbPerSecond = std::max(fastest.climbPerSecond, climb);
    fastest.scorePerSecond = std::max(fastest.scorePerSecond, climb * top);
  }
  if (fastest.scorePerSecond <= 0) throw ConfigInvalid("table Item: no plane flies");
  return fastest;
}

// Only the steepness matters, not the direction: 30 and -30 degrees both give 0.5.
double lowestRise(double angleDegrees) { return std::abs(std::sin(angleDegrees * std::numbers::pi / 180)); }

}  // namespace

CommitLimits::CommitLimits() {
  const TopRates rates = fastestPlane();
  scorePerSecond_ = rates.scorePerSecond;
  const TrajectoryTable course = shippedTrajectoryTable();
  double densest = 0;
  for (const auto& [id, row] : course.rows()) {
    double mostStars = 0;
    for (const auto& column : parseConfigList(row.gold, 3)) mostStars = std::max(mostStars, column[1]);
    const auto stars = static_cast<std::int64_t>(row.gold_line_num * mostStars);
    const auto shape = parseConfigList(row.trajectory, 4).at(0);
    // The distance counts the climb only, so a leaning segment climbs less than its length.
    const double climb = shape[2] * std::min(lowestRise(shape[0]), lowestRise(shape[1]));
    if (climb <= 0) throw ConfigInvalid("table Trajectory: row " + std::to_string(id) + " does not climb");
    densest = std::max(densest, stars / climb);
    firstPass_.push_back({climb, stars});
    if (id >= kShippedTrajectoryLoopStart) {
      loop_.push_back({climb, stars});
      loopClimb_ += climb;
      loopStars_ += stars;
    }
  }
  if (loop_.empty()) throw ConfigInvalid("table Trajectory: no rows to repeat");
  starsPerSecond_ = densest * rates.climbPerSecond;
  const AchievementTable achievements = shippedAchievementTable();
  for (const auto& [id, row] : achievements.rows()) {
    const ConfigGift gift = parseConfigGift(row.gift);
    if (gift.itemId == kStarItemId) ++achievementCounts_[gift.count];
  }
}

double CommitLimits::scoreCeiling(double seconds) const { return scorePerSecond_ * std::max(seconds, 0.0); }

double CommitLimits::flightSeconds(double score, std::int64_t gold) const {
  return std::max(score / scorePerSecond_, static_cast<double>(gold) / starsPerSecond_);
}

void CommitLimits::addSegmentsBelow(const std::vector<Segment>& segments, double climb, double& start,
                                    std::int64_t& stars) {
  for (const Segment& segment : segments) {
    if (start > climb) return;
    stars += segment.stars;
    start += segment.climb;
  }
}

std::int64_t CommitLimits::goldCeiling(double score) const {
  const double laid = std::max(score, 0.0) + kLaidAheadMetres;
  double start = 0;
  std::int64_t stars = 0;
  addSegmentsBelow(firstPass_, laid, start, stars);
  if (start <= laid) {
    // Whole rounds of the loop, then the segments of the round under way.
    const double rounds = std::floor((laid - start) / loopClimb_);
    stars += static_cast<std::int64_t>(rounds) * loopStars_;
    start += rounds * loopClimb_;
    addSegmentsBelow(loop_, laid, start, stars);
  }
  return stars;
}

int CommitLimits::achievementsPaying(std::int64_t count) const {
  const auto found = achievementCounts_.find(count);
  return found == achievementCounts_.end() ? 0 : found->second;
}

}  // namespace updraft::server
