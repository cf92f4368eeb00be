/*
 * Tests the shipped course as a whole: its first rows, the form of every row, and whether a run
 * along it stays playable. Some tests walk the table row by row; others lay out segments with run,
 * which maps segment numbers to rows through the loop, so that neighbours across the jump from the
 * last row back to the loop start are checked too. The constants describe channel, plane and gift
 * dash, with 100 units to the metre. Changing the table or these constants can therefore break
 * tests about room, turns, gift spacing or pickups.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/core/AppUtil.h"
#include "app/core/ExtraConfig.h"
#include "app/core/GameConfig.h"

namespace {

using Trap = GameConfig::trapProperty;

constexpr double kPi = 3.14159265358979323846;
constexpr double kDesignWidth = 750;
// This comes to 1275 units. A row's width is a percentage of it, so width 60 leaves 765.
constexpr double kBaseChannel = 1.7 * kDesignWidth;  // units across a channel of width 100
constexpr double kWallThickness = 70;
// The first plane's picture is 150 x 180 units; turned any way it needs its diagonal.
const double kPlaneReach = std::hypot(150.0, 180.0);
// How far a wall trap stands into the channel at scale 1: a spike (90 wide, pulsing to 1.1) and
// a cannon (100 wide).
double wallTrapReach(int id, double scale) {
  // Any id other than the two spikes is measured as a cannon. At scale 1 a spike reaches 99 units
  // and a cannon 100.
  bool spike = id == Trap::kSpineLeft || id == Trap::kSpineRight;
  return (spike ? 90 * 1.1 : 100) * scale;
}
// The gift dash: 5 s straight up at 2.5 times the base speed.
constexpr double kDashSeconds = 5;
constexpr double kDashSpeedFactor = 2.5;
// Free traps of a segment are dropped when the plane is this many metres short of it.
constexpr double kFreeTrapLead = 50;

double radians(double degrees) { return degrees * kPi / 180; }

struct Segment {
  // Points into the table owned by the fixture's config, so a Segment must not outlive the
  // fixture. Segments past the loop start can share a row.
  const TrajectoryRow* row;
  TrajectoryInfo info;
};

class CourseTable : public ::testing::Test {
 protected:
  // Members are initialised in the order they are declared, and the two below read config, so it
  // has to stay first.
  std::shared_ptr<ExtraConfig> config = ExtraConfig::create();
  const TrajectoryTable& course = config->TrajectoryConfig();
  // Level-1 speed of the first plane in metres per second (7.2 x speed units per second).
  double planeOneSpeed = 7.2 * config->ItemConfig().get(1).speed / 100;

  // The segments a run lays, 1 to count, through the loop.
  std::vector<Segment> run(long long count) const {
    std::vector<Segment> segments;
    // Segments count from 1 while the vector counts from 0, hence the i + 1 in the messages of the
    // tests below.
    for (long long k = 1; k <= count; ++k) {
      const TrajectoryRow& row = course.get(config->trajectoryRowOfSegment(k));
      segments.push_back({&row, AppUtil::getTrajectoryInfo(row)});
    }
    return segments;
  }
  // Long enough to cross the jump back to the loop start twice. With 85 rows and a loop start of
  // 40, for instance, a pass has 46 rows and the result is 85 + 2 * 46 = 177.
  long long twoLoopsPast() const {
    return static_cast<long long>(course.size()) +
           2 * (static_cast<long long>(course.size()) - config->trajectoryLoopStart() + 1);
  }
  // Takes the middle of the length range as the typical length: 130 to 155 metres counts as 142.5.
  static double seconds(const Segment& s, double speed) {
    return (s.info.distanceMin + s.info.distanceMax) / 2 / speed;
  }
};

TEST_F(CourseTable, OpensWithTheFiveShippedRows) {
  const std::string places = "0.2_1_10,0.3_1_10,0.4_1_10,0.6_1_10,0.7_1_10,0.8_1_10";
  const std::string spikes = "6_1_1_45_10,7_1_1_45_10";
  struct Expected {
    const char* trajectory;
    int width, goldLines;
    const char* gold;
    int speedUps, magnets;
  };
  const Expected rows[] = {
      {"90_90_130_155", 100, 20, "0.3_10_10,0.7_10_10,0.5_10_10", 0, 0},
      {"60_60_30_50", 90, 6, "0.3_7_10,0.7_7_10,0.5_8_10", 1, 2},
      {"90_90_30_50", 90, 6, "0.3_7_10,0.7_7_10,0.5_8_10", 2, 0},
      {"120_120_30_50", 90, 3, "0.3_10_10,0.7_10_10,0.5_10_10", 2, 3},
      {"90_90_30_50", 90, 6, "0.3_7_10,0.7_7_10,0.5_8_10", 2, 0},
  };
  for (int id = 1; id <= 5; ++id) {
    const Expected& e = rows[id - 1];
    const TrajectoryRow& r = course.get(id);
    SCOPED_TRACE("row " + std::to_string(id));
    EXPECT_EQ(r.trajectory, e.trajectory);
    EXPECT_EQ(r.width, e.width);
    EXPECT_EQ(r.gold_line_num, e.goldLines);
    EXPECT_EQ(r.gold, e.gold);
    EXPECT_EQ(r.speed_up_num, e.speedUps);
    // In these rows a count of zero always goes with the list "0", so one number in the expected
    // table settles both columns.
    EXPECT_EQ(r.speed_up, e.speedUps ? places : "0");
    EXPECT_EQ(r.magnet_up_num, e.magnets);
    EXPECT_EQ(r.magnet_up, e.magnets ? places : "0");
    EXPECT_EQ(r.shield_up_num, 0);
    EXPECT_EQ(r.shield_up, "0");
    EXPECT_EQ(r.obstacle_num, 0);
    EXPECT_EQ(r.obstacle, "0");
    EXPECT_EQ(r.obstacle2_num, id == 1 ? 0 : 4);
    EXPECT_EQ(r.obstacle_2, id == 1 ? "0" : spikes);
    EXPECT_EQ(r.gift_track, "0");
  }
}

// The run looks its segments up in these records by row id and fills in the drawn values itself.
TEST_F(CourseTable, RecordsAreKeyedByRowIdWithTheirDrawingRanges) {
  const auto records = AppUtil::getTrajectoryConfig(course);
  ASSERT_EQ(records.size(), course.size());
  struct Case {
    int id;
    double angleMin, angleMax, distanceMin, distanceMax;
  };
  for (const Case& c : {Case{1, 90, 90, 130, 155}, Case{2, 60, 60, 30, 50}, Case{4, 120, 120, 30, 50}}) {
    SCOPED_TRACE("row " + std::to_string(c.id));
    const TrajectoryInfo& r = records.at(c.id);
    // In a course record trapId holds the row's id, not the id of a trap.
    EXPECT_EQ(r.trapId, c.id);
    EXPECT_EQ(r.angleMin, c.angleMin);
    EXPECT_EQ(r.angleMax, c.angleMax);
    EXPECT_EQ(r.distanceMin, c.distanceMin);
    EXPECT_EQ(r.distanceMax, c.distanceMax);
    // All three are still unset, because the record holds only the ranges and no draw has been
    // made yet.
    EXPECT_FALSE(r.angle || r.beginPos || r.endPos);
  }
}

TEST_F(CourseTable, EveryRowParsesAndNamesTrapsTheRunCanBuild) {
  ASSERT_GE(course.size(), 85u);
  int expectedId = 1;
  for (const auto& [id, row] : course.rows()) {
    SCOPED_TRACE("row " + std::to_string(id));
    // Ids must run 1, 2, 3 without a gap. Other tests rely on that when they take course.size() as
    // the id of the last row.
    EXPECT_EQ(id, expectedId++);
    TrajectoryInfo info = AppUtil::getTrajectoryInfo(row);
    EXPECT_LE(info.angleMin, info.angleMax);
    EXPECT_LE(info.distanceMin, info.distanceMax);
    EXPECT_GT(info.distanceMin, 0);

    // The list is held by reference into the current row, which is fine because the struct is used
    // only within this pass of the loop.
    struct Placed {
      int count;
      const std::string& list;
    };
    for (Placed p : {Placed{row.gold_line_num, row.gold}, Placed{row.speed_up_num, row.speed_up},
                     Placed{row.magnet_up_num, row.magnet_up}, Placed{row.shield_up_num, row.shield_up}}) {
      auto places = AppUtil::getGoldConfigInfo(p.list);
      // A positive count needs somewhere to place its items. With a count of zero the list may be
      // empty, but whatever it holds is still parsed and checked below.
      if (p.count > 0) {
        EXPECT_FALSE(places.empty()) << p.list;
      }
      for (const auto& [scale, place] : places) {
        EXPECT_GE(scale, 0);
        EXPECT_LE(scale, 1);
        // Positive weights also keep the total above zero, so the places can always be turned into
        // shares.
        EXPECT_GT(place.starWeight, 0);
      }
    }
    auto freeTraps = AppUtil::getSpecificInfo(row.obstacle);
    if (row.obstacle_num > 0) {
      EXPECT_FALSE(freeTraps.empty());
    }
    for (const auto& [trap, share] : freeTraps) {
      EXPECT_TRUE(config->ObstacleConfig().contains(trap)) << trap;
      // The kinds allowed to fall freely are named one by one, so a new one must be added here
      // before a row may use it.
      EXPECT_TRUE(trap == Trap::kTrapPropertyDart || trap == Trap::kTrapFlyStar || trap == Trap::kTrapAeroliteOne ||
                  trap == Trap::kTrapAeroliteTwo)
          << trap;
    }
    auto wallTraps = AppUtil::getUpFloorTrap(row.obstacle_2);
    if (row.obstacle2_num > 0) {
      EXPECT_FALSE(wallTraps.empty());
    }
    for (const auto& [trap, mount] : wallTraps) {
      EXPECT_TRUE(config->ObstacleConfig().contains(trap)) << trap;
      // A range check, which relies on the wall kinds having consecutive ids from kSpineLeft to
      // kRocketRight.
      EXPECT_GE(trap, Trap::kSpineLeft);
      EXPECT_LE(trap, Trap::kRocketRight);
    }
  }
}

TEST_F(CourseTable, EverySegmentLeavesTheFirstPlaneRoomToPass) {
  auto segments = run(twoLoopsPast());
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const Segment& s = segments[i];
    SCOPED_TRACE("segment " + std::to_string(i + 1) + " (row " + std::to_string(s.row->id) + ")");
    EXPECT_GE(s.info.angleMin, 45);
    EXPECT_LE(s.info.angleMax, 135);
    EXPECT_GE(s.row->width, 60);
    EXPECT_LE(s.row->width, 100);
    // Across the channel, at right angles to its walls, at the steepest lean the row allows,
    // with a trap on both walls at the same height.
    double steepest = std::min(std::sin(radians(s.info.angleMin)), std::sin(radians(s.info.angleMax)));
    // A leaning channel is narrower at right angles to its walls. Row 2 has width 90 and angle 60:
    // 1275 * 0.9 * 0.866 is about 994, less 70 is 924. Two spikes of 99 leave about 726, well over
    // the plane's diagonal of about 234.
    double across = kBaseChannel * s.row->width / 100 * steepest - kWallThickness;
    // Stays zero when the row mounts no wall traps; otherwise it becomes the reach of the largest
    // one listed.
    double reach = 0;
    if (s.row->obstacle2_num > 0)
      for (const auto& [trap, mount] : AppUtil::getUpFloorTrap(s.row->obstacle_2))
        reach = std::max(reach, wallTrapReach(trap, mount.upFloorWidthScale));
    EXPECT_GE(across - 2 * reach, kPlaneReach);

    // The first segment has no predecessor to compare with.
    if (i == 0) continue;
    const Segment& before = segments[i - 1];
    // A narrowing leaves a deadly ledge across the old channel's edge: keep it one step wide.
    EXPECT_LE(before.row->width - s.row->width, 10);
    // A turn the plane can follow within its 50-degree range and a second of steering.
    double sharpest =
        std::max(std::abs(s.info.angleMax - before.info.angleMin), std::abs(before.info.angleMax - s.info.angleMin));
    // Compares opposite ends of the two angle ranges, the worst pair of draws. A range of 80 to
    // 100 followed by 60 to 70 would give max(|70 - 80|, |100 - 60|) = 40.
    EXPECT_LE(sharpest, 60);
  }
}

TEST_F(CourseTable, TrapsArriveOneKindAtATime) {
  std::map<int, int> firstRow;
  for (const auto& [id, row] : course.rows()) {
    // emplace does nothing when the key is already there, and rows come in ascending id, so the
    // first row of each trap is the one kept.
    auto note = [&](int trap) { firstRow.emplace(trap, id); };
    if (row.obstacle2_num > 0)
      for (const auto& [trap, mount] : AppUtil::getUpFloorTrap(row.obstacle_2)) note(trap);
    if (row.obstacle_num > 0)
      for (const auto& [trap, share] : AppUtil::getSpecificInfo(row.obstacle)) note(trap);
  }
  for (int trap :
       {Trap::kSpineLeft, Trap::kRocketLeft, Trap::kTrapPropertyDart, Trap::kTrapAeroliteOne, Trap::kTrapFlyStar})
    ASSERT_TRUE(firstRow.count(trap)) << "trap " << trap << " never appears";
  // The asserts above guarantee that these keys exist; otherwise operator[] would insert a zero
  // and the order checks would compare nonsense.
  EXPECT_EQ(firstRow[Trap::kSpineLeft], 2);
  EXPECT_LT(firstRow[Trap::kSpineLeft], firstRow[Trap::kRocketLeft]);
  EXPECT_LT(firstRow[Trap::kRocketLeft], firstRow[Trap::kTrapPropertyDart]);
  EXPECT_LT(firstRow[Trap::kTrapPropertyDart], firstRow[Trap::kTrapAeroliteOne]);
  EXPECT_LT(firstRow[Trap::kTrapAeroliteOne], firstRow[Trap::kTrapFlyStar]);
  // The channel narrows toward the end of the table.
  EXPECT_EQ(course.get(static_cast<int>(course.size())).width, 60);
}

TEST_F(CourseTable, GiftSegmentsComeEveryTwelveToTwentyAndTheDashMeetsNoTrap) {
  auto segments = run(twoLoopsPast());
  // The dash covers what the plane flies in 12.5 seconds at level 1, 5 seconds times 2.5.
  const double dashMetres = kDashSeconds * kDashSpeedFactor * planeOneSpeed;
  // Zero stands for the start of the run, so the first gift is held to the same spacing and must
  // come at segment 12 to 20.
  long long previousGift = 0;
  int gifts = 0;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const Segment& gift = segments[i];
    if (gift.row->gift_track != "1") continue;
    SCOPED_TRACE("gift segment " + std::to_string(i + 1) + " (row " + std::to_string(gift.row->id) + ")");
    ++gifts;
    long long number = static_cast<long long>(i) + 1;
    EXPECT_GE(number - previousGift, 12);
    EXPECT_LE(number - previousGift, 20);
    previousGift = number;
    // The plane first steers to the middle at 45 degrees, climbing as far as it moves sideways.
    const double reach = dashMetres + kBaseChannel * gift.row->width / 100 / 2 / 100;
    double start = 0;  // metres from the gift segment's start, at the shortest lengths
    // Looks 50 metres beyond the end of the dash, because free traps of a segment starting there
    // are dropped while the plane is still dashing. Using the shortest lengths brings the most
    // segments within reach.
    for (std::size_t j = i; j < segments.size() && start - kFreeTrapLead < reach; ++j) {
      const Segment& s = segments[j];
      SCOPED_TRACE("segment " + std::to_string(j + 1));
      EXPECT_EQ(s.row->obstacle_num, 0);
      // Walls and lean matter only where the dash itself gets to, so segments in the extra 50
      // metres are checked for free traps alone.
      if (start < reach) {
        EXPECT_EQ(s.info.angleMin, 90);
        EXPECT_EQ(s.info.angleMax, 90);
        EXPECT_EQ(s.row->obstacle2_num, 0);
      }
      start += s.info.distanceMin;
    }
  }
  // Without this, a course with hardly any gift rows would pass because the checks above never
  // ran.
  EXPECT_GE(gifts, 10);
}

TEST_F(CourseTable, AMagnetOrAShieldAboutEveryMinute) {
  auto segments = run(twoLoopsPast());
  double sinceLast = 0;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const Segment& s = segments[i];
    if (s.row->magnet_up_num > 0 || s.row->shield_up_num > 0) {
      // Measures up to the start of the segment that holds the pickup. The first wait counts from
      // the start of the run.
      EXPECT_LE(sinceLast, 70) << "before segment " << i + 1;
      sinceLast = 0;
    }
    // Added after the reset, so the segment with the pickup counts in full toward the next wait.
    sinceLast += seconds(s, planeOneSpeed);
  }
}

TEST_F(CourseTable, SegmentsPastTheLastRowLoopForever) {
  const int last = static_cast<int>(course.size());
  const int loop = config->trajectoryLoopStart();
  ASSERT_GT(loop, 1);
  ASSERT_LT(loop, last);
  // Both ends belong to the loop, hence the + 1. With 85 rows and a loop start of 40, segment 86
  // is row 40, segment 131 is row 85 and segment 132 is row 40 again.
  const long long loopLength = last - loop + 1;
  struct Case {
    long long segment;
    int row;
  };
  for (Case c : {Case{1, 1}, Case{last, last}, Case{last + 1, loop}, Case{last + loopLength, last},
                 Case{last + loopLength + 1, loop}, Case{last + 1000 * loopLength + 3, loop + 2}})
    EXPECT_EQ(config->trajectoryRowOfSegment(c.segment), c.row) << "segment " << c.segment;
  try {
    // Segments start at 1, so 0 has no row and fails with the same message as a missing id in the
    // table.
    config->trajectoryRowOfSegment(0);
    ADD_FAILURE();
  } catch (const ConfigIdMissing& e) {
    EXPECT_STREQ(e.what(), "配置表Trajectory.xlsx不存在id = 0 !");
  }
}

}  // namespace
