/*
 * Works out ceilings for a single run from the shipped tables. The constructor does all the table
 * reading: the best plane gives a score per second, the densest segment a number of stars per
 * metre, and the achievements a tally for each star amount. The queries are then plain arithmetic
 * or a map lookup on values that no longer change. Tables without a flying plane, or with stars on
 * a segment that does not climb, make construction throw.
 */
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

// Metres of score per second of the plane whose top level flies and scores the most.
double fastestScorePerSecond() {
  double fastest = 0;
  const ItemTable items = shippedItemTable();
  for (const auto& [id, item] : items.rows()) {
    if (item.type != kItemTypePlane) continue;
    const ConfigEntry levels = parseConfigNumbers(item.speed_up);
    // The top level counts twice below, as speed and as score multiplier: with a top of 3 and a
    // smaller dash share, the plane scores 3 * 3 = 9 times its base metres per second.
    const double top = *std::max_element(levels.begin(), levels.end());
    const double metresPerSecond = kUnitsPerSecondPerSpeed * item.speed / kUnitsPerMetre;
    // The score grows with the distance times the level's multiplier; a dash flies faster still.
    fastest = std::max(fastest, metresPerSecond * std::max(top, kGiftDashSpeedShare) * top);
  }
  if (fastest <= 0) throw ConfigInvalid("table Item: no plane flies");
  return fastest;
}

// Only the steepness matters, not the direction: 30 and -30 degrees both give 0.5.
double lowestRise(double angleDegrees) { return std::abs(std::sin(angleDegrees * std::numbers::pi / 180)); }

}  // namespace

CommitLimits::CommitLimits() : scorePerSecond_(fastestScorePerSecond()) {
  const TrajectoryTable course = shippedTrajectoryTable();
  for (const auto& [id, row] : course.rows()) {
    double mostStars = 0;
    for (const auto& column : parseConfigList(row.gold, 3)) mostStars = std::max(mostStars, column[1]);
    const auto stars = static_cast<std::int64_t>(row.gold_line_num * mostStars);
    // Rows without stars leave before the climb is checked, so a flat segment is fine as long as
    // it is empty.
    if (stars == 0) continue;
    const auto shape = parseConfigList(row.trajectory, 4).at(0);
    // The distance counts the climb only, so a leaning segment holds its stars in less of it.
    const double climb = shape[2] * std::min(lowestRise(shape[0]), lowestRise(shape[1]));
    // This also keeps the division below away from zero.
    if (climb <= 0) throw ConfigInvalid("table Trajectory: row " + std::to_string(id) + " holds stars but does not climb");
    starsPerMetre_ = std::max(starsPerMetre_, stars / climb);
    starsInOneSegment_ = std::max(starsInOneSegment_, stars);
  }
  const AchievementTable achievements = shippedAchievementTable();
  for (const auto& [id, row] : achievements.rows()) {
    const ConfigGift gift = parseConfigGift(row.gift);
    // Several achievements may pay the same amount, so they are counted rather than just noted.
    if (gift.itemId == kStarItemId) ++achievementCounts_[gift.count];
  }
}

double CommitLimits::scoreCeiling(std::int64_t seconds) const {
  // 100 seconds count as 100 * 1.1 + 10 = 120; a negative time counts as 0 and still leaves the 10
  // spare seconds.
  return scorePerSecond_ * (static_cast<double>(std::max<std::int64_t>(seconds, 0)) * kTimeShare + kSpareSeconds);
}

std::int64_t CommitLimits::goldCeiling(double score) const {
  // With 0.5 stars per metre and 20 in the fullest segment, a score of 101 allows ceil(50.5) + 20
  // = 71 stars.
  return static_cast<std::int64_t>(std::ceil(score * starsPerMetre_)) + starsInOneSegment_;
}

int CommitLimits::achievementsPaying(std::int64_t count) const {
  const auto found = achievementCounts_.find(count);
  return found == achievementCounts_.end() ? 0 : found->second;
}

}  // namespace updraft::server
