/*
 * Checks how the run lays its channel and fills it: walls, connectors, star columns, pickups,
 * spikes and free traps. Most tests call the course directly, or set flyCount and the trap counter
 * to values just short of or past a limit, instead of flying there. Three counters work together:
 * flyCount is the distance flown, trajectoryNum the last segment laid, and randomTrapNum the last
 * group of free traps that fell due. Segments are laid one after another, and a group needs its
 * segment laid first. The dash helpers are run in order: start the dash, fly it out or cut it
 * short, then expect the waiting groups.
 */
#include <cmath>
#include <set>

#include "RunPartsFixture.h"
#include "app/core/ExtraConfig.h"
#include "app/core/GameConfig.h"
#include "app/views/game/GameAttachTrap.h"
#include "app/views/game/GameCourse.h"
#include "app/views/game/GameDeath.h"
#include "app/views/game/GameGiftDash.h"
#include "app/views/game/GameMoneyList.h"
#include "app/views/game/GameSpeed.h"
#include "app/views/game/GameTags.h"
#include "app/views/game/GameTrajectory.h"
#include "app/views/game/GameTrap.h"
#include "config/Trajectory.h"

namespace {
// Each segment takes two tags upward from here, left wall then right. Segment 1 has + 0 and + 1,
// segment 2 has + 2 and + 3.
constexpr int kLeftWallOne = -99999;

class CourseTest : public RunPartsFixture {
 protected:
  std::shared_ptr<engine::Node> node(int tag) { return layer()->world().find(tag); }
  // Lays the next segment at once, as the tick would when it is due.
  void layNextSegment() { RunTestView(*layer()).course().layTrajectory(layer()->state().trajectoryNum + 1); }
  // Free traps on the layer, dropping in or scrolling: darts, aerolites and meteors.
  int freeTraps() {
    // Darts and aerolites are told by their class, meteors by their tag range. The count covers
    // children of the layer, so it includes traps that are still dropping in.
    int n = 0;
    for (auto& child : layer()->getChildren()) {
      const int tag = child->getTag();
      if (std::dynamic_pointer_cast<GameTrap>(child) || (tag >= GameTags::kFirstMeteor && tag <= GameTags::kLastMeteor))
        ++n;
    }
    return n;
  }
  // A gift dash starts just as the free traps of the first segment that has some fall due.
  // Contacts are off: nothing may cut the dash short but the test. Returns that segment.
  int startDashAsFreeTrapsFallDue() {
    // Walks the rows from segment 2 to the first one with free traps and lays the course one
    // segment beyond it, since a group cannot enter before its segment is laid.
    auto l = layer();
    flyPastCountdown();
    l->closePhysicsContact();
    int segment = 2;
    while (RunTestView(*l).course().rowOfSegment(segment).obstacle_num == 0) ++segment;
    while (l->state().trajectoryNum < segment + 1) layNextSegment();
    // The counter names the last group already dealt with, so setting it to segment - 1 makes this
    // segment's group the next in line.
    RunTestView(*l).course().setRandomTrapNum(segment - 1);
    RunTestView(*l).state().flyCount =
        *RunTestView(*l).course().TrajectoryConfig().at(segment).beginPos - GameCourse::kLayAheadMetres;
    RunTestView(*l).giftDash().quickMoveAirPlane(0, 0, 0);
    return segment;
  }
  // Ticks until the dash hands the controls back; no free trap may enter meanwhile.
  void flyOutTheDash() {
    // The cap of 600 ticks is ten seconds: a dash that did not end would fail the check after the
    // loop instead of hanging the test.
    const int before = freeTraps();
    int ticks = 0;
    while (layer()->controlsHeld() && ticks < 600) {
      harness.step();
      ++ticks;
      ASSERT_EQ(freeTraps(), before) << "a free trap entered during the dash, tick " << ticks;
    }
    EXPECT_GE(ticks, GameGiftDash::kDashSeconds * 60) << "the dash ran its course";
    EXPECT_FALSE(layer()->controlsHeld());
  }
  // The groups that fell due meanwhile enter from the next tick on, in order, one per tick.
  void expectWaitingGroupsEnterInOrder(int first, int last) {
    // A group without traps still takes its own tick and counts as a difference of 0. The
    // comparison is by difference, so a trap leaving the layer in the same tick would upset it.
    for (int segment = first; segment <= last; ++segment) {
      const int before = freeTraps();
      harness.step();
      EXPECT_EQ(freeTraps() - before, RunTestView(*layer()).course().rowOfSegment(segment).obstacle_num)
          << "segment " << segment;
    }
  }
  std::vector<std::shared_ptr<GameMoneyList>> starColumns() {
    // The world holds its objects weakly. One that is gone locks to null, the cast of null is
    // null, and so it is skipped just like an object of another class.
    std::vector<std::shared_ptr<GameMoneyList>> out;
    for (auto& w : layer()->world().objects())
      if (auto column = std::dynamic_pointer_cast<GameMoneyList>(w.lock())) out.push_back(column);
    return out;
  }
};

TEST_F(CourseTest, SegmentOneIsAStraightWideChannelWithTwentyStarColumns) {
  auto l = layer();
  const auto& laid = l->state().laidSegments.at(1);
  EXPECT_DOUBLE_EQ(laid.angle, 90);
  EXPECT_DOUBLE_EQ(laid.trajectoryWidth, 1275);
  EXPECT_DOUBLE_EQ(laid.initLeftTrajectoryX, -262.5);
  // The record's positions are in metres and the wall's length in world units, 100 to the metre,
  // hence the factor below.
  const auto& record = RunTestView(*l).course().TrajectoryConfig().at(1);
  const double length = *record.endPos - *record.beginPos;
  EXPECT_GE(length, 130);
  EXPECT_LE(length, 155);

  auto left = std::dynamic_pointer_cast<GameTrajectory>(node(kLeftWallOne));
  auto right = node(kLeftWallOne + 1);
  ASSERT_TRUE(left && right);
  EXPECT_FLOAT_EQ(right->getPositionX() - left->getPositionX(), 1275);
  // Walls are placed with the world's sideways shift added, so moveX is taken off again to compare
  // with the value laid.
  EXPECT_FLOAT_EQ(left->getPositionX() - static_cast<float>(l->state().moveX), -262.5f);
  EXPECT_NEAR(left->getLength(), length * 100, 1e-3);
  EXPECT_FLOAT_EQ(left->getRotation(), 0);
  EXPECT_EQ(node(-55555), nullptr) << "segment 1 has no connector";

  auto columns = starColumns();
  ASSERT_EQ(columns.size(), 20u);
  const float inner = 1275 - GameCourse::kWallWidth;
  for (auto& column : columns) {
    EXPECT_EQ(column->getStarTale().size(), 10u);
    // Works the column's place back into a share of the channel's inner width, measured from 35
    // units right of the left wall's x. The columns stand at 30, 50 or 70 %.
    const float share = (column->getPositionX() - left->getPositionX() - 35) / inner;
    EXPECT_TRUE(std::abs(share - 0.3f) < 1e-3 || std::abs(share - 0.5f) < 1e-3 || std::abs(share - 0.7f) < 1e-3)
        << share;
    // Segment 1's wall is upright, so the difference in height divided by its length is directly
    // how far up the column starts, between 25 and 80 %.
    const float up = (column->getPositionY() - left->getPositionY()) / left->getLength();
    EXPECT_GE(up, 0.25f - 1e-4);
    EXPECT_LE(up, 0.80f + 1e-4);
  }
}

TEST_F(CourseTest, SegmentTwoLeansRightAndIsJoinedByAConnector) {
  auto l = layer();
  // Read before laying, because laying a segment moves the course's left edge on, and the
  // connector is placed from the old one.
  const double leftXBefore = RunTestView(*l).course().leftX();
  layNextSegment();
  EXPECT_DOUBLE_EQ(l->state().laidSegments.at(2).angle, 60);
  auto connector = node(-55555);
  ASSERT_TRUE(connector);
  auto wall = std::dynamic_pointer_cast<GameTrajectory>(connector);
  // The channel narrows from 1275 to 1147.5. The connector closes the 127.5 left open on the
  // right, from the new right wall to the old one.
  EXPECT_NEAR(wall->getLength(), 127.5, 1e-3);
  EXPECT_FLOAT_EQ(connector->getRotation(), -90);
  EXPECT_NEAR(connector->getPositionX(), leftXBefore + 1147.5 + l->state().moveX, 1e-3);
  // Turned -90 about its top centre, it lies from its x to x + 127.5 along the segment's start.
  const engine::Rect box = connector->getBoundingBox();
  EXPECT_NEAR(box.minX(), leftXBefore + 1147.5 + l->state().moveX, 1e-2);
  EXPECT_NEAR(box.maxX(), leftXBefore + 1275 + l->state().moveX, 1e-2);

  auto left = node(kLeftWallOne + 2), right = node(kLeftWallOne + 3);
  ASSERT_TRUE(left && right);
  // A course angle of 90 is straight up and a wall's rotation is its lean from that, so 60 gives
  // 90 - 60 = 30, a lean to the right.
  EXPECT_FLOAT_EQ(left->getRotation(), 30);
  EXPECT_FLOAT_EQ(right->getRotation(), 30);
  EXPECT_NEAR(right->getPositionX() - left->getPositionX(), 1147.5, 1e-3);
  EXPECT_TRUE(node(40000000 + 2)) << "each segment has its check line";
}

TEST_F(CourseTest, PickupsSpreadOverTheirEquallyWeightedPlaces) {
  auto l = layer();
  layNextSegment();  // row 2: six equally weighted speed-up places
  auto left = node(kLeftWallOne + 2), right = node(kLeftWallOne + 3);
  ASSERT_TRUE(left && right);
  auto isSpeedUp = [](int tag) { return tag > 10000000 && tag < 20000000; };
  // Laying the row has already put some speed-up icons into the world. Their tags are remembered
  // so that the places counted below come from the sixty new ones.
  std::set<int> before;
  for (auto& w : l->world().objects())
    if (auto n = w.lock(); n && isSpeedUp(n->getTag())) before.insert(n->getTag());
  RunTestView(*l).course().addPropIcon(60, GameConfig::propType::kPropSpeedUp, 1000, *left, *right);
  // Places are told apart by their distance from the left wall, rounded to whole units so that
  // float noise does not split one place in two.
  std::set<long> places;
  for (auto& w : l->world().objects())
    if (auto n = w.lock(); n && isSpeedUp(n->getTag()) && !before.count(n->getTag()))
      places.insert(std::lround(n->getPositionX() - left->getPositionX()));
  // Scaled weights: sixty draws land on several of the six places, not all on the first.
  EXPECT_GE(places.size(), 4u);
}

TEST_F(CourseTest, ASpikeAtOneHundredPercentSitsAtTheFarEndOfItsWall) {
  auto l = layer();
  layNextSegment();  // row 2 carries spikes
  auto left = std::dynamic_pointer_cast<GameTrajectory>(node(kLeftWallOne + 2));
  auto right = std::dynamic_pointer_cast<GameTrajectory>(node(kLeftWallOne + 3));
  ASSERT_TRUE(left && right);
  RunTestView(*l).course().getCurrAttachTrapId(1);
  const std::size_t before = left->getChildren().size();
  RunTestView(*l).course().generateAttachFloorTrap(GameConfig::trapProperty::kSpineLeft, 100, *left, *right);
  ASSERT_EQ(left->getChildren().size(), before + 1);
  auto spike = std::dynamic_pointer_cast<GameAttachTrap>(left->getChildren().back());
  ASSERT_TRUE(spike);
  // The spike is a child of the wall and its position is in the wall's own coordinates, so 100 %
  // equals the wall's length whatever the wall's lean.
  EXPECT_FLOAT_EQ(spike->getPositionY(), left->getLength());
  EXPECT_FLOAT_EQ(spike->getPositionX(), GameCourse::kWallWidth);
  EXPECT_GT(spike->getTag(), 0) << "mounted traps count on the trap registry";
}

TEST_F(CourseTest, TwoFreeTrapsOfOneSecondEnterAtOneXAndLandApart) {
  auto l = layer();
  const std::size_t before = l->getChildren().size();
  // Both are made with no tick between them, so they fall in the same second of the game's clock.
  RunTestView(*l).course().generateFloorTrap(GameConfig::trapProperty::kTrapPropertyDart, 40, 85);
  RunTestView(*l).course().generateFloorTrap(GameConfig::trapProperty::kTrapPropertyDart, 70, 95);
  ASSERT_EQ(l->getChildren().size(), before + 2);
  // New children are appended, so the old child count is the index of the first trap and the next
  // index is the second.
  auto first = l->getChildren()[before], second = l->getChildren()[before + 1];
  EXPECT_FLOAT_EQ(first->getPositionX(), second->getPositionX());
  EXPECT_FLOAT_EQ(first->getPositionY(), l->getScreenHeight());
  // Counts traps registered with the world, which is what scrolls them. While dropping in they are
  // children of the layer but not yet among these objects.
  auto scrolling = [&] {
    int n = 0;
    for (auto& w : l->world().objects())
      if (std::dynamic_pointer_cast<GameTrap>(w.lock())) ++n;
    return n;
  };
  EXPECT_EQ(scrolling(), 0) << "they only scroll once they have landed";
  harness.advance(0.35);
  EXPECT_NE(first->getPositionX(), second->getPositionX());
  EXPECT_EQ(scrolling(), 2);
}

TEST_F(CourseTest, AMeteorCrossesTheScreenLeftwardsWhileFalling) {
  auto l = layer();
  // The countdown changes the speed, so it is ended before the speed is set to 0 and cannot bring
  // the world back into motion.
  RunTestView(*l).speed().finishInterruptedCountdown();
  RunTestView(*l).speed().setMoveSpeed(0);  // no world shift: only the meteor's own flight
  RunTestView(*l).course().generateFloorTrap(GameConfig::trapProperty::kTrapFlyStar, 50, 90);
  auto meteor = node(GameTags::kFirstMeteor);
  ASSERT_TRUE(meteor);
  const float W = l->getScreenWidth(), H = l->getScreenHeight();
  EXPECT_EQ(meteor->getPosition(), engine::Vec2(W, 1.2f * H));
  // Each tick moves the meteor left by 1.2 W / 60, so 50 ticks cover exactly one screen width. It
  // falls 0.2 to 0.4 H a second, between 0.17 and 0.33 H in that time, and from 1.2 H it ends at
  // about 0.87 to 1.03 H.
  for (int tick = 1; tick <= 50; ++tick) {
    const engine::Vec2 before = meteor->getPosition();
    l->movingBackGround();
    EXPECT_NEAR(before.x - meteor->getPositionX(), 1.2 * W / 60, 1e-3);
    const float fall = before.y - meteor->getPositionY();
    EXPECT_GE(fall, H * 0.2f / 60 - 1e-3);
    EXPECT_LE(fall, H * 0.4f / 60 + 1e-3);
  }
  EXPECT_NEAR(meteor->getPositionX(), 0, 1e-2) << "50 ticks, about 0.83 s, to reach the left edge";
}

TEST_F(CourseTest, TheCourseIsLaidFiftyMetresAheadAndFreeTrapsComeAsTheirSegmentNears) {
  auto l = layer();
  auto& course = RunTestView(*l).course();
  // The next segment: once the laid course ends less than 50 m above the bottom of the screen.
  RunTestView(*l).state().flyCount = RunTestView(*l).course().baseY() * RunState::pixelToMeter - 50 - 1e-3;
  EXPECT_FALSE(course.getNewTrajectoryData());
  // The first value leaves 50.001 m of laid course ahead, which is not due. These 2 mm bring it to
  // 49.999 m, just under the limit.
  RunTestView(*l).state().flyCount = l->state().flyCount + 2e-3;
  EXPECT_TRUE(course.getNewTrajectoryData());

  // Free traps: only of a laid segment, once its start has come down to the top of the screen.
  RunTestView(*l).course().setRandomTrapNum(l->state().trajectoryNum);
  EXPECT_FALSE(course.getNewRandomTrapData()) << "the next segment is not laid yet";
  layNextSegment();
  const double start = l->state().laidSegment(RunTestView(*l).course().randomTrapNum() + 1)->verticalDistance;
  // The start is at the top of the screen when it lies one screen height above the distance flown.
  // The two values tried sit just short of that point and just past it.
  RunTestView(*l).state().flyCount = (start - l->getScreenHeight()) * RunState::pixelToMeter - 1e-3;
  EXPECT_FALSE(course.getNewRandomTrapData());
  RunTestView(*l).state().flyCount = (start - l->getScreenHeight()) * RunState::pixelToMeter + 1e-6;
  EXPECT_TRUE(course.getNewRandomTrapData());

  // Far behind: one segment and one group of free traps per tick, however much is due.
  RunTestView(*l).state().flyCount = RunTestView(*l).course().baseY() * RunState::pixelToMeter + 5000;
  RunTestView(*l).course().setRandomTrapNum(0);
  const int segments = l->state().trajectoryNum;
  l->movingBackGround();
  EXPECT_EQ(l->state().trajectoryNum, segments + 1);
  EXPECT_EQ(RunTestView(*l).course().randomTrapNum(), 1);
}

TEST_F(CourseTest, FreeTrapsThatFallDueDuringADashEnterOnTheFirstTickAfterIt) {
  const int segment = startDashAsFreeTrapsFallDue();
  ASSERT_GT(RunTestView(*layer()).course().rowOfSegment(segment).obstacle_num, 0);
  flyOutTheDash();
  // The counter goes on during the dash although the traps are held back, so it names the last
  // group that is waiting. Each group from segment up to it is then expected.
  const int due = RunTestView(*layer()).course().randomTrapNum();
  ASSERT_GE(due, segment);
  expectWaitingGroupsEnterInOrder(segment, due);
}

TEST_F(CourseTest, ADestructionDuringADashLeavesItsFreeTrapsWaitingForTheRelive) {
  auto l = layer();
  const int segment = startDashAsFreeTrapsFallDue();
  harness.advance(1);
  const int before = freeTraps();
  // Contacts were switched off when the dash was set up, so the destruction is called directly
  // instead of through a touch.
  RunTestView(*l).death().destroy();
  harness.advance(3);
  EXPECT_TRUE(l->controlsHeld()) << "the cut-short dash holds on until the relive";
  EXPECT_EQ(freeTraps(), before);
  l->reliverFormGame();
  EXPECT_FALSE(l->controlsHeld());
  expectWaitingGroupsEnterInOrder(segment, segment);
}

TEST_F(CourseTest, SegmentsBeyondTheLastRowFollowTheLoop) {
  auto l = layer();
  const int rows = static_cast<int>(extraConfig->TrajectoryConfig().size());
  const int loopStart = extraConfig->trajectoryLoopStart();
  // Lays the first segment past the table without laying those between, as only the choice of row
  // matters here.
  RunTestView(*l).course().layTrajectory(rows + 1);
  const int segment = rows + 1;
  const auto& row = extraConfig->TrajectoryConfig().get(loopStart);
  EXPECT_NEAR(l->state().laidSegments.at(segment).trajectoryWidth,
              row.width / 100.0 * RunTestView(*l).course().TrajectoryDistance(), 1e-9);
  // Compares addresses, so it must be the table's own row and not one with equal values. The loop
  // is rows - loopStart + 1 segments long: with 100 rows and a loop from row 81, say, that is 20,
  // and segments 101 and 121 both use row 81.
  EXPECT_EQ(&RunTestView(*l).course().rowOfSegment(segment), &row);
  EXPECT_EQ(&RunTestView(*l).course().rowOfSegment(rows + (rows - loopStart + 1) + 1), &row)
      << "the loop repeats forever";
  const auto& record = RunTestView(*l).course().TrajectoryConfig().at(segment);
  EXPECT_TRUE(record.beginPos && record.endPos && record.angle);
}
}  // namespace
