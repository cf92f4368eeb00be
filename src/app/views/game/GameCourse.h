#pragma once
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/AppUtil.h"
#include "app/views/game/GameTags.h"
#include "app/views/game/RunContext.h"
#include "app/views/game/TrapConfigRecord.h"
#include "engine/core/Geometry.h"

namespace engine {
class Node;
}
class GameTrajectory;
struct TrajectoryRow;

// Lays the course ahead of the plane, one segment per Trajectory row: the two side walls, the
// connector between channels of different widths, the check line, wall traps, star columns and
// pickups; and drops each segment's free traps and meteors in from the top as the plane nears it.
// Past the table's last row the rows of its loop repeat, so the course never ends.
class GameCourse {
 public:
  static constexpr float kWallWidth = 70;
  static constexpr float kWallFoot = 12;  // a wall's anchor lies this far above its lower end
  static constexpr double kLayAheadMetres = 50;

  explicit GameCourse(const RunContext& run);

  // Steps of the movement tick: the free traps of the next segment, then the next segment.
  // Groups that fall due while the game holds the controls (a gift dash, a bounce) enter once
  // they are back, one per tick, in order.
  void extendCourse();

  bool getNewTrajectoryData() const;
  // Lays the run's last segment, trajectoryNum.
  void createTrajectoryTrap();
  // Lays that segment; it becomes the last one laid.
  void layTrajectory(int segment);
  void tansformRandomTrajectoryConfig(TrajectoryInfo& record);
  void createSingleTrajectory(double begin, double end, double angle, double width);
  void creteConnectSingleJectoryTrap(float x, float y, float difference);
  void createTrajectoryLine(float width, const engine::Node& leftWall, const engine::Node& rightWall);
  void addAttachRandomTrap(int count, GameTrajectory& leftWall, GameTrajectory& rightWall);
  std::vector<int> getCurrAttachTrapId(int count);
  void generateAttachFloorTrap(int id, int percent, GameTrajectory& leftWall, GameTrajectory& rightWall);
  void addGoldToScene(int count, float width, const engine::Node& leftWall, const engine::Node& rightWall);
  void addPropIcon(int count, int propType, float width, const engine::Node& leftWall, const engine::Node& rightWall);
  const std::string& getPropInfoByPropType(int propType) const;
  static int getPropTagByPropType(int propType);

  bool getNewRandomTrapData() const;
  // Free traps of the group entering now: the oldest that fell due.
  void createRandomTrap(int count);
  // The segment whose group of free traps entered last; 0 before the first.
  int enteredTrapGroup() const { return enteredTrapGroup_; }
  std::vector<int> getCurrTrapId(int count);
  void generateFloorTrap(int id, int xPercent, int yPercent);
  // Free traps still dropping in land on their spots at once and scroll from there.
  void landDroppingTraps();

  // Where the channel lies at a screen height: the x of its walls' middle lines there, from the
  // walls of the last segment that starts at or below it; nothing where no laid segment does.
  struct Channel {
    int segment;
    float left, right;
    float lean;  // the walls' rotation, degrees clockwise from straight up
    float middle() const { return (left + right) / 2; }
    // Beyond either wall's middle line: no plane gets there without passing through a wall.
    bool holds(float x) const { return x >= left && x <= right; }
  };
  static std::optional<Channel> channelAt(const RunWorld& world, const RunState& state, float y);

  // The Trajectory row that segment k is drawn from.
  static const TrajectoryRow& rowOfSegment(int segment);

  // Segments whose free traps have fallen due; a test may move the count to a segment of its own.
  int randomTrapNum() const { return randomTrapNum_; }
  void setRandomTrapNum(int segments) { randomTrapNum_ = segments; }
  double TrajectoryDistance() const { return TrajectoryDistance_; }
  double leftX() const { return leftX_; }
  double baseY() const { return baseY_; }
  // The tag of the last meteor dropped in.
  int lastMeteorTag() const { return flyAirtag_ - 1; }
  const std::map<int, TrajectoryInfo>& TrajectoryConfig() const { return TrajectoryConfig_; }

 private:
  // The working record of segment k, made from its row the first time it is asked for.
  TrajectoryInfo& recordOfSegment(int segment);
  std::shared_ptr<GameTrajectory> createWall(float length, float x, float y);
  void blinkForever(engine::Node& node);
  // Where a course object stands h units up the segment, against the inner face of its left
  // wall: the wall's slope is followed.
  struct Foot {
    float x, y, h;
  };
  Foot drawFoot(const engine::Node& leftWall, double segmentLength) const;
  static std::vector<int> drawPercents(int count);

  // Groups of free traps that fell due, by segment, in order; they wait while the game holds the
  // controls, since a player who cannot steer cannot dodge them.
  std::deque<int> dueTrapGroups_;
  // Free traps dropped in, with the spots they drop to.
  std::vector<std::pair<std::weak_ptr<engine::Node>, engine::Vec2>> dropping_;
  int enteredTrapGroup_ = 0;

  RunContext run_;
  // The course so far (the segments laid are the run's state): this run's working copy of the
  // table, where the next segment starts and how wide the last one was.
  std::map<int, TrajectoryInfo> TrajectoryConfig_;
  int randomTrapNum_ = 0;
  double TrajectoryDistance_ = 0;  // channel width of a segment of width 100
  double preTrajectoryDistance = 0;
  double leftX_ = 0;
  double baseY_ = 12;
  std::map<int, UpFloorTrapInfo> attachTrapInfo;
  double beginPosition = 0;  // where the next segment starts, in units up the course
  // Tag counters of the objects the course lays.
  int trajectoryTag = GameTags::kFirstSideWall;
  int connectTrajectoryTag = GameTags::kFirstConnectorWall;
  int currCheckLineTag = GameTags::kCheckLineBase;
  int currCheckLineCreateNum = 1;
  int trapNum = GameTags::kFirstTrap;
  int flyAirtag_ = GameTags::kFirstMeteor;
  int propNum = 1;
  double segmentAngle_ = 90;  // of the segment being laid
  double segmentLength_ = 0;  // in units
  const TrajectoryRow* segmentRow_ = nullptr;
};
