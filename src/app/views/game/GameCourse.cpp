/*
 * Builds the course segment by segment and drops free traps into it. Each movement tick
 * extendCourse queues a trap group that has fallen due, lets one waiting group enter if the plane
 * can be steered, and lays a new segment once the laid course is too short. Laying draws an angle
 * and a length, places walls, connector and check line, then fills the channel from the segment's
 * table row. The running totals leftX_, baseY_ and beginPosition tie segments together, so
 * segments must be laid once each and in order. Tag counters give the objects the numbers by which
 * contacts recognise them.
 */
#include "app/views/game/GameCourse.h"

#include <cmath>
#include <exception>

#include "app/Globals.h"
#include "app/core/ExtraConfig.h"
#include "app/core/GameConfig.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "app/views/game/GameAttachTrap.h"
#include "app/views/game/GameMoneyList.h"
#include "app/views/game/GameRocketTrap.h"
#include "app/views/game/GameTags.h"
#include "app/views/game/GameTrajectory.h"
#include "app/views/game/GameTrap.h"
#include "engine/core/Action.h"
#include "engine/core/ExactMath.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Sprite.h"

namespace {
using Prop = GameConfig::propType;
using Trap = GameConfig::trapProperty;

constexpr int kMeteorRow = Trap::kTrapFlyStar;
constexpr float kDropSeconds = 0.3f;

double radians(double degrees) { return degrees * M_PI / 180; }

void giveBoxBody(engine::Node& node, engine::Size size) {
  auto body = engine::PhysicsBody::createBox(size);
  body->setDynamic(false);
  body->setBitmasks(1, 1, 1);
  node.setPhysicsBody(body);
}
}  // namespace

const TrajectoryRow& GameCourse::rowOfSegment(int segment) {
  return extraConfig->TrajectoryConfig().get(extraConfig->trajectoryRowOfSegment(segment));
}

// The returned reference stays valid while later segments are added, because a std::map does not
// move its elements on insertion.
TrajectoryInfo& GameCourse::recordOfSegment(int segment) {
  auto it = TrajectoryConfig_.find(segment);
  if (it != TrajectoryConfig_.end()) return it->second;
  // A segment of the loop starts from a fresh copy of its row's ranges.
  return TrajectoryConfig_[segment] = AppUtil::getTrajectoryInfo(rowOfSegment(segment));
}

// On a screen 1000 wide, a channel of width 100 measures 1700 and starts at -350, so it is centred
// and its walls lie off screen. Starting preTrajectoryDistance at the width of row 1 gives a first
// segment of that width no connector. Both values derive from TrajectoryDistance_, which therefore
// has to stay declared before them.
GameCourse::GameCourse(const RunContext& run)
    : run_(run),
      TrajectoryConfig_(AppUtil::getTrajectoryConfig(extraConfig->TrajectoryConfig())),
      TrajectoryDistance_(1.7 * run.state.screen.width),
      preTrajectoryDistance(extraConfig->TrajectoryConfig().get(1).width / 100.0 * TrajectoryDistance_),
      leftX_((run.state.screen.width - TrajectoryDistance_) / 2) {
  // A bounce slides the world sideways: it must know where the traps still dropping in will lie.
  run_.events.on<RunEvent::BounceStarted>([this](const RunEvent::BounceStarted&) { landDroppingTraps(); });
}

void GameCourse::layTrajectory(int segment) {
  run_.state.trajectoryNum = segment;
  createTrajectoryTrap();
}

void GameCourse::extendCourse() {
  // The queue holds segment numbers: the count is raised first, so the first group due belongs to
  // segment 1. At most one group joins and one leaves per tick.
  if (getNewRandomTrapData()) dueTrapGroups_.push_back(++randomTrapNum_);
  // A bouncing plane cannot be steered either.
  if (!dueTrapGroups_.empty() && !appModel->getGameInfoModel()->getIsLineReward() && !run_.state.bouncing) {
    enteredTrapGroup_ = dueTrapGroups_.front();
    dueTrapGroups_.pop_front();
    createRandomTrap(rowOfSegment(enteredTrapGroup_).obstacle_num);
  }
  if (getNewTrajectoryData()) layTrajectory(run_.state.trajectoryNum + 1);
}

std::optional<GameCourse::Channel> GameCourse::channelAt(const RunWorld& world, const RunState& state, float y) {
  using GameTags::WallSide;
  // From the newest segment down: only the last few are ever above the screen's bottom, and once
  // a segment's walls have scrolled away, so have those of every segment before it.
  for (int k = state.trajectoryNum; k >= 1; --k) {
    auto left = world.find(GameTags::wallTag(k, WallSide::Left));
    auto right = world.find(GameTags::wallTag(k, WallSide::Right));
    // Missing walls end the search with no answer, because older segments cannot have walls left
    // either.
    if (!left || !right) return std::nullopt;
    // This segment starts above y, so the height belongs to an earlier one.
    if (left->getPositionY() > y) continue;
    // The walls lean by their rotation, clockwise from straight up, about their anchors.
    const double lean = engine::exact::tan(radians(left->getRotation()));
    // With walls rotated by 10 degrees, a point 500 above the anchors lies about 88 to the right
    // of them (tan 10 is about 0.176). Both walls share the left one's lean, as they are laid
    // parallel.
    const double up = y - left->getPositionY();
    return Channel{k, static_cast<float>(left->getPositionX() + lean * up),
                   static_cast<float>(right->getPositionX() + lean * up), left->getRotation()};
  }
  return std::nullopt;
}

bool GameCourse::getNewTrajectoryData() const {
  // flyCount is in metres and baseY_ in screen units, so dividing by pixelToMeter makes them
  // comparable. The course is extended whenever its laid top is less than kLayAheadMetres above
  // the height flown.
  return baseY_ < (run_.state.flyCount + kLayAheadMetres) / RunState::pixelToMeter;
}

void GameCourse::createTrajectoryTrap() {
  const int k = run_.state.trajectoryNum;
  TrajectoryInfo& record = recordOfSegment(k);
  // Each call draws anew and advances beginPosition, so calling this twice for one segment would
  // lay it twice. The row is kept in segmentRow_ for the helpers until createSingleTrajectory
  // clears it.
  tansformRandomTrajectoryConfig(record);
  segmentRow_ = &rowOfSegment(k);
  createSingleTrajectory(*record.beginPos, *record.endPos, *record.angle, segmentRow_->width);
}

// Draws a value within the record's ranges in steps of one percent: between angles 80 and 100, a
// draw of 25 gives 85. The segment begins where the last one ended, and its end becomes the next
// beginning.
void GameCourse::tansformRandomTrajectoryConfig(TrajectoryInfo& record) {
  auto& random = engine::Random::shared();
  record.beginPos = beginPosition;
  record.angle = record.angleMin + (record.angleMax - record.angleMin) * random.integer(0, 100) / 100.0;
  const double length = record.distanceMin + (record.distanceMax - record.distanceMin) * random.integer(0, 100) / 100.0;
  record.endPos = *record.beginPos + length;
  beginPosition += length;
}

void GameCourse::blinkForever(engine::Node& node) {
  node.runAction(engine::RepeatForever::create(
      engine::Sequence::create({engine::FadeTo::create(0.5f, 120), engine::FadeTo::create(0.5f, 250)})));
}

std::shared_ptr<GameTrajectory> GameCourse::createWall(float length, float x, float y) {
  auto wall = GameTrajectory::create(length);
  // The anchor is given as a fraction of the length, so a wall 1200 long gets 0.01, which is 12
  // units above its lower end. Rotation later turns the wall about this point.
  wall->setAnchorPoint({0.5f, kWallFoot / length});
  wall->setPosition(x, y);
  // Side walls are numbered in the order they are made, while channelAt looks them up by segment
  // and side. The left wall must therefore come first, with one pair per segment.
  wall->setTag(trajectoryTag++);
  run_.world.add(wall);
  blinkForever(*wall);
  giveBoxBody(*wall, {kWallWidth, length});
  return wall;
}

// Lays one segment from its drawn values. The angle and length are stored first because drawFoot
// and the star and pickup helpers read them from the members rather than receiving them.
void GameCourse::createSingleTrajectory(double begin, double end, double angle, double width) {
  if (!segmentRow_) segmentRow_ = &rowOfSegment(run_.state.trajectoryNum);
  const int k = run_.state.trajectoryNum;
  const double L = (end - begin) / RunState::pixelToMeter;
  const double Wc = TrajectoryDistance_ * width / 100;
  // The segment's start as a height on the screen now: its height on the course less what has been
  // flown, in units.
  const double Y0 = baseY_ - run_.state.flyCount / RunState::pixelToMeter;
  segmentAngle_ = angle;
  segmentLength_ = L;

  // leftX_ leaves out the sideways slide of the world, so moveX is added wherever something is
  // placed.
  const float wallY = static_cast<float>(Y0 + run_.state.baseMoveSpeed * RunState::updateSpeed);
  auto left = createWall(static_cast<float>(L), static_cast<float>(leftX_ + run_.state.moveX), wallY);
  auto right = createWall(static_cast<float>(L), static_cast<float>(leftX_ + Wc + run_.state.moveX), wallY);

  // Neighbouring channels meet at their left walls, so a change of width opens a gap on the right.
  // The connector runs rightwards from the narrower channel's edge to the wider one's: going from
  // 1700 to 1360, d is -340 and it spans 1360 to 1700 from leftX_; going back, it starts at 1700
  // less 340, again 1360.
  const double d = Wc - preTrajectoryDistance;
  if (d != 0) {
    const double x = d > 0 ? leftX_ + Wc - d : leftX_ + Wc;
    creteConnectSingleJectoryTrap(static_cast<float>(x + run_.state.moveX), static_cast<float>(Y0),
                                  static_cast<float>(d));
  }
  preTrajectoryDistance = Wc;

  // Angles count from the horizontal and rotations clockwise from straight up, so an angle of 80
  // becomes a turn of 10, leaning right.
  const float turn = static_cast<float>(90 - angle);
  left->setRotation(turn);
  right->setRotation(turn);

  createTrajectoryLine(static_cast<float>(Wc), *left, *right);
  const TrajectoryRow& row = *segmentRow_;
  if (row.obstacle2_num > 0) addAttachRandomTrap(row.obstacle2_num, *left, *right);
  if (row.gold_line_num > 0) addGoldToScene(row.gold_line_num, static_cast<float>(Wc), *left, *right);
  if (row.speed_up_num > 0) addPropIcon(row.speed_up_num, Prop::kPropSpeedUp, static_cast<float>(Wc), *left, *right);
  if (row.magnet_up_num > 0) addPropIcon(row.magnet_up_num, Prop::kPropAdsorb, static_cast<float>(Wc), *left, *right);
  if (row.shield_up_num > 0) addPropIcon(row.shield_up_num, Prop::kPropNoEnemy, static_cast<float>(Wc), *left, *right);

  // Stored before leftX_ and baseY_ move on, since the record describes where this segment starts;
  // getNewRandomTrapData later times the free traps by it.
  run_.state.laidSegments[k] = {baseY_, angle, Wc, leftX_ + run_.state.moveX, run_.state.moveX};
  leftX_ += engine::exact::cos(radians(angle)) * L;
  // The next start is lowered by two wall feet so that the walls overlap. For a straight segment
  // of 1000, the wall ends 988 above its anchor, while the next wall, anchored at 976, begins at
  // 964.
  baseY_ += engine::exact::sin(radians(angle)) * (L - 2 * kWallFoot);
  // From here the helpers fall back on the row of trajectoryNum.
  segmentRow_ = nullptr;
}

void GameCourse::creteConnectSingleJectoryTrap(float x, float y, float difference) {
  const float length = std::abs(difference);
  auto wall = GameTrajectory::create(length);
  wall->setAnchorPoint({0.5f, 1});
  wall->setPosition(x, y);
  wall->setTag(connectTrajectoryTag++);
  run_.world.add(wall);
  giveBoxBody(*wall, {kWallWidth, length});
  // The wall hangs down from its top anchor, and a quarter turn anticlockwise swings it out to the
  // right of x.
  wall->setRotation(-90);
  blinkForever(*wall);
}

void GameCourse::createTrajectoryLine(float width, const engine::Node& leftWall, const engine::Node&) {
  auto line = engine::Node::create();
  line->setContentSize({width, 2});
  line->setAnchorPoint({0, 0});
  line->setPosition(leftWall.getPositionX() + kWallWidth / 2, leftWall.getPositionY());
  // The counter starts at 1 and rises by one per segment, so the offset from kCheckLineBase is the
  // segment number that GameContacts reads back.
  line->setTag(currCheckLineTag + currCheckLineCreateNum++);
  giveBoxBody(*line, {width, 2});
  run_.world.add(line);
}

std::vector<int> GameCourse::drawPercents(int count) {
  std::vector<int> draws;
  draws.reserve(count);
  for (int i = 0; i < count; ++i) draws.push_back(engine::Random::shared().integer(0, 100));
  return draws;
}

void GameCourse::addAttachRandomTrap(int count, GameTrajectory& leftWall, GameTrajectory& rightWall) {
  for (int id : getCurrAttachTrapId(count))
    generateAttachFloorTrap(id, engine::Random::shared().integer(30, 100), leftWall, rightWall);
}

// Also refills attachTrapInfo, from which generateAttachFloorTrap takes each trap's scale, so this
// has to run first.
std::vector<int> GameCourse::getCurrAttachTrapId(int count) {
  const TrajectoryRow& row = segmentRow_ ? *segmentRow_ : rowOfSegment(run_.state.trajectoryNum);
  attachTrapInfo = AppUtil::getUpFloorTrap(row.obstacle_2);
  auto shares = AppUtil::getSpecificCountInfo(attachTrapInfo);
  AppUtil::setRandomSeed();
  return AppUtil::getCorrectInfoByRandom(shares, drawPercents(count));
}

// Hangs the trap on its wall as a child, so it leans and scrolls with it. Positions are in the
// wall's own coordinates: at 30 percent of a wall 1200 long it sits 360 up, on the face towards
// the channel. An id absent from attachTrapInfo, or of no kind handled below, adds nothing.
void GameCourse::generateAttachFloorTrap(int id, int percent, GameTrajectory& leftWall, GameTrajectory& rightWall) {
  auto info = attachTrapInfo.find(id);
  if (info == attachTrapInfo.end()) return;
  const float up = leftWall.getLength() * percent / 100.0f;
  std::shared_ptr<engine::Node> trap;
  GameTrajectory* carrier = nullptr;
  switch (id) {
    case Trap::kRocketLeft:
      trap = GameRocketTrap::create(id);
      trap->setAnchorPoint({0, 0});
      trap->setPosition(kWallWidth, up);
      carrier = &leftWall;
      break;
    case Trap::kRocketRight:
      trap = GameRocketTrap::create(id);
      trap->setAnchorPoint({1, 0});
      trap->setPosition(0, rightWall.getLength() * percent / 100.0f);
      carrier = &rightWall;
      break;
    case Trap::kSpineLeft:
      trap = GameAttachTrap::create(id);
      trap->setAnchorPoint({0, 1});
      trap->setPosition(kWallWidth, up);
      carrier = &leftWall;
      break;
    case Trap::kSpineRight:
      trap = GameAttachTrap::create(id);
      trap->setAnchorPoint({1, 1});
      trap->setPosition(0, rightWall.getLength() * percent / 100.0f);
      carrier = &rightWall;
      break;
    default: return;
  }
  const float scale = static_cast<float>(info->second.upFloorWidthScale);
  trap->setScale(scale);
  trap->setTag(trapNum++);
  carrier->addChild(trap);
  if (id == Trap::kSpineLeft || id == Trap::kSpineRight) {
    // The pulse is relative to the trap's own scale: at 0.5 it swings between 0.55 and 0.45, then
    // rests for a second.
    trap->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleTo::create(0.2f, 1.1f * scale), engine::ScaleTo::create(0.2f, 0.9f * scale),
         engine::ScaleTo::create(0.2f, 1.1f * scale), engine::ScaleTo::create(0.2f, 0.9f * scale),
         engine::DelayTime::create(1)})));
  }
}

// Draws a height between 25 and 80 percent of the segment and shifts x by the lean there. At angle
// 80, length 1000 and a draw of 50, h is 500 and x lies 35 + 88 = 123 right of the left wall's
// middle line.
GameCourse::Foot GameCourse::drawFoot(const engine::Node& leftWall, double segmentLength) const {
  const double h = engine::Random::shared().integer(25, 80) / 100.0 * segmentLength;
  const double x0 = leftWall.getPositionX() + kWallWidth / 2 + engine::exact::tan(radians(90 - segmentAngle_)) * h;
  return {static_cast<float>(x0), leftWall.getPositionY(), static_cast<float>(h)};
}

void GameCourse::addGoldToScene(int count, float width, const engine::Node& leftWall, const engine::Node&) {
  const TrajectoryRow& row = segmentRow_ ? *segmentRow_ : rowOfSegment(run_.state.trajectoryNum);
  auto places = AppUtil::getGoldConfigInfo(row.gold);
  auto scales = AppUtil::getCorrectInfoByRandom(AppUtil::getSpecificCountInfo(places), drawPercents(count));
  const bool gift = row.gift_track == "1";
  for (double s : scales) {
    // The drawn value is both the key of the place and its fraction across the channel. The lookup
    // compares doubles exactly, and a value with no entry or no stars is logged and skipped.
    auto place = places.find(s);
    if (place == places.end() || place->second.starNum < 1) {
      engine::log::warn("Trajectory row %d: no star column at %g", row.id, s);
      continue;
    }
    auto column = GameMoneyList::create(place->second.starNum);
    const Foot foot = drawFoot(leftWall, segmentLength_);
    // The fraction applies to the space between the inner faces: in a straight channel 1700 wide,
    // 0.5 gives 35 + 815 = 850, the centre.
    const float x = foot.x + (width - kWallWidth) * static_cast<float>(s);
    if (gift) {
      column->setAnchorPoint({0.5f, 0});
      column->setPosition(x, foot.y);
    } else {
      column->setAnchorPoint({0.5f, 0.5f});
      column->setPosition(x, foot.y + foot.h);
    }
    column->setRotation(static_cast<float>(90 - segmentAngle_));
    blinkForever(*column);
    run_.world.add(column);
  }
}

const std::string& GameCourse::getPropInfoByPropType(int propType) const {
  const TrajectoryRow& row = segmentRow_ ? *segmentRow_ : rowOfSegment(run_.state.trajectoryNum);
  if (propType == Prop::kPropAdsorb) return row.magnet_up;
  if (propType == Prop::kPropNoEnemy) return row.shield_up;
  return row.speed_up;
}

int GameCourse::getPropTagByPropType(int propType) {
  if (propType == Prop::kPropAdsorb) return GameTags::kMagnetBase;
  if (propType == Prop::kPropNoEnemy) return GameTags::kShieldBase;
  return GameTags::kSpeedUpBase;
}

void GameCourse::addPropIcon(int count, int propType, float width, const engine::Node& leftWall, const engine::Node&) {
  auto places = AppUtil::getGoldConfigInfo(getPropInfoByPropType(propType));
  // Scaled like the stars' weights: raw weights of 10 would put every pickup at the first place.
  for (double s : AppUtil::getCorrectInfoByRandom(AppUtil::getSpecificCountInfo(places), drawPercents(count))) {
    auto icon = engine::Sprite::create(AppUtil::getPropResByType(propType));
    const float iconWidth = icon->getContentSize().width;
    const Foot foot = drawFoot(leftWall, segmentLength_);
    icon->setPosition(foot.x + width * static_cast<float>(s) + iconWidth / 2, foot.y + foot.h);
    run_.world.add(icon);
    AppUtil::doShakeAnimation(icon);
    auto body = engine::PhysicsBody::createCircle(iconWidth / 2);
    body->setDynamic(false);
    body->setBitmasks(1, 1, 1);
    icon->setPhysicsBody(body);
    // One counter serves the three kinds, and it starts at 1 because onPlaneTouch tests for tags
    // strictly above each base.
    icon->setTag(getPropTagByPropType(propType) + propNum++);
    icon->setRotation(static_cast<float>(90 - segmentAngle_));
  }
}

bool GameCourse::getNewRandomTrapData() const {
  // When the segment's start comes down to the top of the screen, where its traps drop in, so
  // that they land in it. Height against height: the distance flown counts only the climb, and
  // measured against the course's length the groups would fall due later with every slanted
  // segment and every joint, a little more on every pass of the table's loop.
  const TrapConfigRecord* segment = run_.state.laidSegment(randomTrapNum_ + 1);
  return segment &&
         run_.state.flyCount / RunState::pixelToMeter + run_.state.screen.height >= segment->verticalDistance;
}

void GameCourse::createRandomTrap(int count) {
  if (count <= 0) return;
  for (int id : getCurrTrapId(count)) {
    auto& random = engine::Random::shared();
    const int x = random.integer(30, 100);
    const int y = random.integer(80, 100);
    generateFloorTrap(id, x, y);
  }
}

std::vector<int> GameCourse::getCurrTrapId(int count) {
  // Reads the row of enteredTrapGroup_, which extendCourse sets just before; the newest segment
  // laid is usually further up.
  auto shares = AppUtil::getSpecificInfo(rowOfSegment(enteredTrapGroup_).obstacle);
  return AppUtil::getCorrectInfoByRandom(shares, drawPercents(count));
}

void GameCourse::generateFloorTrap(int id, int xPercent, int yPercent) {
  const float W = run_.state.screen.width, H = run_.state.screen.height;
  // A meteor ignores the drawn percentages: it starts at the right edge, above the screen, and
  // joins the world at once.
  if (id == kMeteorRow) {
    auto meteor = engine::Sprite::create("Air/obstacle/" + extraConfig->ObstacleConfig().get(kMeteorRow).res + ".png");
    meteor->setAnchorPoint({0, 0.5f});
    meteor->setPosition(W, 1.2f * H);
    meteor->setTag(flyAirtag_++);
    auto body = engine::PhysicsBody::createPolygon({{-97, -13}, {-97, -87}, {-8, -87}, {105, 92}});
    body->setDynamic(false);
    body->setBitmasks(1, 1, 1);
    meteor->setPhysicsBody(body);
    run_.world.add(meteor);
    return;
  }
  std::shared_ptr<GameTrap> trap;
  try {
    trap = GameTrap::create(id);
  } catch (const std::exception& e) {
    engine::log::warn("free trap %d skipped: %s", id, e.what());
    return;
  }
  AppUtil::setRandomSeed();
  const int q = engine::Random::shared().integer(20, 80);
  // The trap first belongs to the view, so the world's scrolling does not disturb its drop from
  // the top edge. On arrival it is handed to the world and moves with the course.
  trap->setPosition(W * q / 100.0f, H);
  run_.view.addChild(trap, 0);
  const engine::Vec2 spot{W * xPercent / 100.0f, H * yPercent / 100.0f};
  // Finished drops are cleared before the new one is added: the new trap has no action running yet
  // and would be taken for a landed one.
  std::erase_if(dropping_, [](const auto& drop) {
    auto landed = drop.first.lock();
    return !landed || landed->getNumberOfRunningActions() == 0;
  });
  dropping_.push_back({trap, spot});
  std::weak_ptr<engine::Node> weakLayer = run_.view.weak();
  std::weak_ptr<engine::Node> weakTrap = trap->weak();
  trap->runAction(engine::Sequence::create(
      {engine::MoveTo::create(kDropSeconds, spot), engine::CallFunc::create([&world = run_.world, weakLayer, weakTrap] {
         auto layer = weakLayer.lock();
         auto dropped = weakTrap.lock();
         if (layer && dropped) world.add(dropped);
       })}));
}

void GameCourse::landDroppingTraps() {
  for (auto& [weak, spot] : dropping_) {
    auto trap = weak.lock();
    // Traps that are gone, already in the world or no longer moving need no help.
    if (!trap || trap->getParent() != &run_.view || trap->getNumberOfRunningActions() == 0) continue;
    // Stopping the actions also cancels the pending hand-over, so the trap is not added to the
    // world a second time.
    trap->stopAllActions();
    trap->setPosition(spot);
    run_.world.add(trap);
  }
  dropping_.clear();
}
