/*
 * Checks that the shipped tables load, that a lookup of a missing id fails with its exact message,
 * and that a catalogue built from damaged tables is refused. For the damage, edited rebuilds one
 * table with a changed or dropped row, and failureOf applies that to a fresh set of shipped
 * tables, constructs an ExtraConfig and hands back the error text. The fixture at the end puts its
 * own catalogue behind the global extraConfig pointer for the length of each test and then
 * restores the old one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/core/AppUtil.h"
#include "app/core/ExtraConfig.h"
#include "config/ConfigList.h"

namespace {

// The table with one row changed (or removed, when edit returns false).
template <class Row>
ConfigTable<Row> edited(const ConfigTable<Row>& table, int id, const std::function<bool(Row&)>& edit) {
  std::vector<Row> rows;
  // The binding copies each row, so edit works on the copy and the source table stays as it was.
  // Edit runs just for the row with the given id; an id that is not there leaves the table
  // unchanged without any error.
  for (auto [rowId, row] : table.rows())
    if (rowId != id || edit(row)) rows.push_back(row);
  // The name is carried over because the expected messages begin with it.
  return ConfigTable<Row>(table.name(), rows);
}

std::string failureOf(const std::function<void(ConfigTables&)>& breakIt) {
  // Every call starts from the shipped tables again, so one case's damage cannot leak into the
  // next.
  ConfigTables tables = ConfigTables::shipped();
  breakIt(tables);
  try {
    ExtraConfig config(tables);
  } catch (const ConfigInvalid& e) {
    return e.what();
  }
  // Matches none of the expected fragments, so a table that should have been refused fails its
  // case with a readable text.
  return "accepted";
}

TEST(ExtraConfig, ShippedTablesPassTheirChecks) { EXPECT_NO_THROW(ExtraConfig::create()); }

TEST(ExtraConfig, MissingIdRaisesTheTablesOwnMessage) {
  auto config = ExtraConfig::create();
  struct Case {
    // The lambdas hold config by reference and run further down in this same test, while it is
    // still alive.
    std::function<void()> lookup;
    const char* message;
  };
  const Case cases[] = {
      {[&] { config->ItemConfig().get(12); }, "配置表Item.xlsx不存在id = 12 !"},
      {[&] { config->ShopConfig().get(0); }, "配置表Shop.xlsx不存在id = 0 !"},
      {[&] { config->TrajectoryConfig().get(101); }, "配置表Trajectory.xlsx不存在id = 101 !"},
      {[&] { config->ObstacleConfig().get(10); }, "配置表Obstacle.xlsx不存在id = 10 !"},
      {[&] { config->SignConfig().get(8); }, "配置表Sign.xlsx不存在id = 8 !"},
      {[&] { config->AchievementConfig().get(19); }, "配置表Achievement.xlsx不存在id = 19 !"},
      {[&] { config->ErrorConfig().get(777); }, "配置表errorCode.xlsx不存在id = 777 !"},
  };
  for (const Case& c : cases) {
    try {
      c.lookup();
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const ConfigIdMissing& e) {
      // Compares the whole text, file name and id included, so any change of wording in a message
      // shows up here.
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(ExtraConfig, ShippedRowsPlayersMeet) {
  auto config = ExtraConfig::create();
  EXPECT_EQ(config->AchievementConfig().size(), 18u);
  const AchievementRow& firstDeaths = config->AchievementConfig().get(9);
  EXPECT_EQ(firstDeaths.content, "txt_dead_5");
  EXPECT_EQ(firstDeaths.key, 5);
  EXPECT_EQ(firstDeaths.type, 2);
  // The gift text holds an item id and a count, so day 7 gives one of item 7. The shop check at
  // the end of this test names the same day from the other side.
  ConfigGift day7 = parseConfigGift(config->SignConfig().get(7).type);
  EXPECT_EQ(day7.itemId, 7);
  EXPECT_EQ(day7.count, 1);
  EXPECT_EQ(config->ErrorConfig().get(1003).msg, "玩家金币不足");
  EXPECT_EQ(config->ObstacleConfig().get(3).meteor_time, 1);
  EXPECT_EQ(config->ShopConfig().get(7).sign, 7);
}

TEST(ExtraConfig, BrokenTablesAreRefusedWithTheirPlace) {
  struct Case {
    std::function<void(ConfigTables&)> breakIt;
    const char* expected;
  };
  // Each edit uses the comma operator to assign and then return true, which keeps the row;
  // returning false drops it. The expected text is a fragment that may stand anywhere in the
  // message.
  const Case cases[] = {
      {[](ConfigTables& t) { t.shop = edited<ShopRow>(t.shop, 3, [](ShopRow& r) { return r.item_id = 99, true; }); },
       "table Shop, row 3, column item_id: is not a plane of Item"},
      {[](ConfigTables& t) { t.sign = edited<SignRow>(t.sign, 2, [](SignRow& r) { return r.type = "12_1", true; }); },
       "table Sign, row 2, column type: item 12 is not in Item"},
      {[](ConfigTables& t) {
         // The new gift is well formed, so Sign itself raises no complaint. The error surfaces in
         // Shop, whose row 2 refers to that day and now finds a different item there.
         t.sign = edited<SignRow>(t.sign, 2, [](SignRow& r) { return r.type = "1001_500", true; });
       },
       "table Shop, row 2, column sign: that day's gift is another item"},
      {[](ConfigTables& t) {
         t.achievement =
             edited<AchievementRow>(t.achievement, 4, [](AchievementRow& r) { return r.gift = "1001", true; });
       },
       "table Achievement, row 4, column gift"},
      {[](ConfigTables& t) {
         t.item = edited<ItemRow>(t.item, 5, [](ItemRow& r) { return r.speed_up = "1.3_1.7_2.1", true; });
       },
       "table Item, row 5, column speed_up"},
      {[](ConfigTables& t) {
         // Only the list is emptied; the row keeps its shipped count of 4, and it is that
         // contradiction which is refused.
         t.trajectory =
             edited<TrajectoryRow>(t.trajectory, 10, [](TrajectoryRow& r) { return r.obstacle_2 = "0", true; });
       },
       "table Trajectory, row 10, column obstacle_2: a count of 4 needs a weighted list"},
      {[](ConfigTables& t) {
         // The count is raised along with the list so that the row really asks for a free trap.
         t.trajectory = edited<TrajectoryRow>(
             t.trajectory, 20, [](TrajectoryRow& r) { return r.obstacle_num = 1, r.obstacle = "12_10", true; });
       },
       "table Trajectory, row 20, column obstacle: trap 12 is not in Obstacle"},
      {[](ConfigTables& t) {
         t.trajectory = edited<TrajectoryRow>(
             t.trajectory, 20, [](TrajectoryRow& r) { return r.obstacle_num = 1, r.obstacle = "2_10", true; });
       },
       "trap 2 cannot be dropped"},
      {[](ConfigTables& t) {
         // Uses a complete five-number record, so the refusal comes from the kind of trap and not
         // from the parsing.
         t.trajectory = edited<TrajectoryRow>(t.trajectory, 20,
                                              [](TrajectoryRow& r) { return r.obstacle_2 = "1_1_1_45_10", true; });
       },
       "trap 1 cannot be mounted on a wall"},
      {[](ConfigTables& t) {
         t.trajectory =
             edited<TrajectoryRow>(t.trajectory, 7, [](TrajectoryRow& r) { return r.shield_up = "0.2_1", true; });
       },
       "table Trajectory, row 7, column shield_up: config list \"0.2_1\""},
      {[](ConfigTables& t) {
         // The first pair is the angle range, and here its minimum of 120 lies above its maximum
         // of 60.
         t.trajectory = edited<TrajectoryRow>(t.trajectory, 8,
                                              [](TrajectoryRow& r) { return r.trajectory = "120_60_30_50", true; });
       },
       "table Trajectory, row 8, column trajectory: angles must rise"},
      {[](ConfigTables& t) {
         t.trajectory =
             edited<TrajectoryRow>(t.trajectory, 8, [](TrajectoryRow& r) { return r.trajectory = "90_90_30", true; });
       },
       "needs angleMin_angleMax_distanceMin_distanceMax"},
      {[](ConfigTables& t) {
         // Dropping row 50 leaves 51 in the fiftieth place, so the message names 51, the first row
         // out of step.
         t.trajectory = edited<TrajectoryRow>(t.trajectory, 50, [](TrajectoryRow&) { return false; });
       },
       "table Trajectory, row 51, column id: rows must be numbered"},
      {[](ConfigTables& t) { t.trajectoryLoopStart = 0; }, "the loop start 0 is not a row"},
  };
  for (const Case& c : cases) {
    std::string failure = failureOf(c.breakIt);
    EXPECT_NE(failure.find(c.expected), std::string::npos)
        << "expected \"" << c.expected << "\", got \"" << failure << "\"";
  }
}

TEST(ExtraConfig, RepeatedIdIsRefused) {
  // The table's constructor throws by itself, before any catalogue is built. Repeated rows are an
  // error here, unlike repeated keys inside a list text, where the last one wins.
  EXPECT_THROW(SignTable("Sign", {{1, "1001_1"}, {1, "1001_2"}}), ConfigInvalid);
}

// Speed levels read the global catalogue, as in the game.
class AppUtilSpeedLevels : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old pointer must be saved before the next line overwrites it.
    saved_ = extraConfig;
    extraConfig = config_.get();
  }
  void TearDown() override { extraConfig = saved_; }
  // Googletest builds a new fixture for each test and destroys it after TearDown, so the global
  // pointer never outlives this catalogue, and util_ starts with untouched levels each time.
  std::shared_ptr<ExtraConfig> config_ = ExtraConfig::create();
  ExtraConfig* saved_ = nullptr;
  AppUtil util_;
};

TEST_F(AppUtilSpeedLevels, EachRunTakesItsOwnPlanesMultipliers) {
  using Levels = std::array<double, 5>;
  // These are the levels before any plane has been chosen.
  EXPECT_EQ(util_.getSpeedProcessValues(), (Levels{1, 1.2, 1.5, 1.7, 2}));
  util_.updateAccelerateInfoByAirPlaneType(11);
  EXPECT_EQ(util_.getSpeedProcessValues(), (Levels{1, 1.6, 2.2, 2.8, 3.5}));
  util_.updateAccelerateInfoByAirPlaneType(1);
  // Going from plane 11 back to plane 1 ends at 2.0, which shows that an update replaces the
  // levels and does not multiply them onto the previous ones.
  EXPECT_EQ(util_.getSpeedProcessValues()[4], 2.0);
  util_.updateAccelerateInfoByAirPlaneType(9);
  // Ties two columns of plane 9 together: a speed of 160 and a multiplier of 2.2 at index 2.
  EXPECT_DOUBLE_EQ(7.2 * config_->ItemConfig().get(9).speed * util_.getSpeedProcessValues()[2], 7.2 * 160 * 2.2);
}

TEST_F(AppUtilSpeedLevels, NoPlaneLeavesTheLevelsAsTheyWere) {
  // Starts from a plane that was set successfully, so the comparison at the end covers levels an
  // update has written.
  util_.updateAccelerateInfoByAirPlaneType(4);
  const auto before = util_.getSpeedProcessValues();
  // Id 1001 exists in Item but is refused as a plane, while 12 below does not exist at all; the
  // two cases raise different exception types.
  EXPECT_THROW(util_.updateAccelerateInfoByAirPlaneType(1001), ConfigInvalid);  // the star is no plane
  try {
    util_.updateAccelerateInfoByAirPlaneType(12);
    ADD_FAILURE();
  } catch (const ConfigIdMissing& e) {
    EXPECT_STREQ(e.what(), "配置表Item.xlsx不存在id = 12 !");
  }
  EXPECT_EQ(util_.getSpeedProcessValues(), before);
}

}  // namespace
