/*
 * Runs the gift dash as a timed sequence on the run's view. Passing into a segment marked as a
 * gift track starts it: the plane is turned towards the channel's middle for as long as the
 * sideways distance takes, then set upright for the fast straight run, then released. The
 * line-reward flag in the game info model is true from the start until one of the two endings
 * clears it. Other parts of the run learn of each stage through events, while the banner, guide
 * column and stripes are held here by weak handles.
 */
#include "app/views/game/GameGiftDash.h"

#include <cmath>
#include <vector>

#include "app/Globals.h"
#include "app/core/MusicUtil.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "app/views/game/GameAirPlane.h"
#include "app/views/game/GameCourse.h"
#include "app/views/game/GameLIneSingleReward.h"
#include "app/views/game/GameLineReward.h"
#include "app/views/game/GameSpeedLineAction.h"
#include "app/views/game/GameTags.h"
#include "app/views/game/GameTrap.h"
#include "config/Trajectory.h"
#include "engine/core/Action.h"
#include "engine/ui/Sprite.h"

namespace {
GameInfoModel& gameInfo() { return *appModel->getGameInfoModel(); }
constexpr float kStripeScreen = 1334;
}  // namespace

GameGiftDash::GameGiftDash(const RunContext& run) : run_(run) {
  // The handler keeps a bare `this`, so this object must still exist whenever the event is
  // emitted.
  run_.events.on<RunEvent::CheckLinePassed>(
      [this](const RunEvent::CheckLinePassed& e) { enterCountTrajectory(e.segment); });
}

void GameGiftDash::enterCountTrajectory(int segment) {
  if (GameCourse::rowOfSegment(segment).gift_track != "1") return;
  using GameTags::WallSide;
  auto left = run_.world.find(GameTags::wallTag(segment, WallSide::Left));
  auto right = run_.world.find(GameTags::wallTag(segment, WallSide::Right));
  if (!left || !right) return;
  // The plane sits at the screen's middle, so this is how far the channel lies to its right: walls
  // at 300 and 700 on a 750 wide screen give 500 - 375 = 125.
  const float offset = (left->getPositionX() + right->getPositionX()) / 2 - run_.state.screen.width / 2;
  quickMoveAirPlane(offset, left->getPositionX(), right->getPositionX());
}

void GameGiftDash::quickMoveAirPlane(float offset, float, float) {
  musicUtil->playEffectMusic("Music/speed_up.mp3");
  gameInfo().setIsLineReward(true);
  // Boosts end, steering stops, and a bounce ends at once: it ends with its spin, which stopping
  // the plane's actions would cut off, the world sliding sideways instead of climbing, the plane
  // untouchable.
  run_.events.emit(RunEvent::DashStarted{});
  auto plane = run_.state.plane.lock();
  if (plane) plane->stopAllActions();
  clearPath();
  addLineRewardLabelEffect();

  // At 45 degrees 0.707 of the speed goes sideways. With 600 units a second that is about 424, so
  // an offset of 125 takes about 0.29 seconds; at zero speed the steering wait is skipped.
  const double perSecond = 0.707 * run_.state.moveSpeed / RunState::updateSpeed;
  const float steer = perSecond > 0 ? static_cast<float>(std::abs(offset) / perSecond) : 0;
  // The layer that is the view also owns this object, so a living view means `this` can still be
  // used when a step comes due.
  std::weak_ptr<engine::Node> weak = run_.view.weak();
  auto alive = [this, weak](void (GameGiftDash::*step)()) {
    return engine::CallFunc::create([this, weak, step] {
      if (weak.lock()) (this->*step)();
    });
  };
  if (plane) plane->setRotation(offset > 0 ? kTurnDegrees : -kTurnDegrees);
  // The sequence runs on the view, so stopping the plane's own actions does not end it.
  run_.view.runAction(
      engine::Sequence::create({engine::DelayTime::create(steer), alive(&GameGiftDash::beginStraightRun),
                                engine::DelayTime::create(kDashSeconds), alive(&GameGiftDash::endDash)}));
}

// The free traps and meteors ahead of the plane go: a plane that steers itself cannot dodge
// them, and those that dropped in just before the dash would lie on its path.
void GameGiftDash::clearPath() {
  auto plane = run_.state.plane.lock();
  if (!plane) return;
  // A whole plane height below the plane's position: at y 350 with height 120 the limit is 230, so
  // a trap whose top reaches 240 goes and one that ends at 220 stays.
  const float tail = plane->getPositionY() - plane->getContentSize().height;
  // Collected first and removed afterwards, because removing a child inside the loop would change
  // the list being walked.
  std::vector<std::shared_ptr<engine::Node>> ahead;
  for (const auto& child : run_.view.getChildren()) {
    const int tag = child->getTag();
    const bool meteor = tag >= GameTags::kFirstMeteor && tag <= GameTags::kLastMeteor;
    if ((meteor || std::dynamic_pointer_cast<GameTrap>(child)) && child->getWorldBoundingBox().maxY() > tail)
      ahead.push_back(child);
  }
  for (auto& trap : ahead) trap->removeFromParent();
}

void GameGiftDash::beginStraightRun() {
  if (auto plane = run_.state.plane.lock()) plane->setRotation(0);
  addLineRewardGuideEffect();
  run_.events.emit(RunEvent::DashStraightened{kDashSpeedShare});
}

void GameGiftDash::endDash() {
  // The flag is cleared before the event, so handlers of DashEnded already find the controls free.
  gameInfo().setIsLineReward(false);
  run_.events.emit(RunEvent::DashEnded{false});
}

void GameGiftDash::finishInterruptedDash() {
  // Relive calls this whether or not a dash was running; without one, no DashEnded may go out.
  if (!gameInfo().getIsLineReward()) return;
  gameInfo().setIsLineReward(false);
  if (auto plane = run_.state.plane.lock()) plane->setRotation(0);
  run_.events.emit(RunEvent::DashEnded{true});
}

void GameGiftDash::addLineRewardLabelEffect() {
  // A banner left from an earlier dash goes first, since the handles can hold only one.
  removeRewardLine();
  const float W = run_.state.screen.width, H = run_.state.screen.height;
  auto background = engine::Sprite::create("Prop/txt_bg.png");
  background->setAnchorPoint({0.5f, 1});
  background->setPosition(W / 2, H - 150);
  run_.view.addChild(background, 5);
  // The background hangs from its top edge, so the text is centred by going down half its height:
  // 100 high under a top of 1184 gives 1134.
  const float y = H - 150 - background->getContentSize().height / 2;
  auto text = engine::Sprite::create("Prop/txt_level.png");
  text->setPosition(-W / 2, y);
  run_.view.addChild(text, 5);
  levelLabelNode = background;
  level = text;
  std::weak_ptr<engine::Node> weak = run_.view.weak();
  // The steps add up to 0.3 + 0.2 + 0.2 + 4 + 0.3 = 5 seconds, counted from the start of the
  // steering.
  text->runAction(
      engine::Sequence::create({engine::MoveTo::create(0.3f, {W / 2, y}), engine::ScaleTo::create(0.2f, 1.5f),
                                engine::ScaleTo::create(0.2f, 1), engine::DelayTime::create(4),
                                engine::MoveTo::create(0.3f, {1.5f * W, y}), engine::CallFunc::create([this, weak] {
                                  if (weak.lock()) removeRewardLine();
                                })}));
}

void GameGiftDash::removeRewardLine() {
  if (auto background = levelLabelNode.lock()) background->removeFromParent();
  if (auto text = level.lock()) text->removeFromParent();
  levelLabelNode.reset();
  level.reset();
}

int GameGiftDash::getGuideIconCount() const {
  // One chevron group is built just to measure its height and is then dropped.
  const float groupHeight = GameLIneSingleReward::create(GameLIneSingleReward::kRunSpacing)->getContentSize().height;
  // Distance of the straight run divided by the height of a group with its gap, rounded up so that
  // the column covers all of it: 9000 units at 500 each give 18 groups, 9100 give 19.
  return static_cast<int>(std::ceil(run_.state.baseMoveSpeed * kDashSpeedShare * kDashSeconds / RunState::updateSpeed /
                                    (groupHeight + GameLineReward::kRunGap)));
}

void GameGiftDash::addLineRewardGuideEffect() {
  if (auto old = levelGuideNode.lock()) old->removeFromParent();
  if (auto old = speedLineAction.lock()) old->removeFromParent();
  auto plane = run_.state.plane.lock();
  const float planeY = plane ? plane->getPositionY() : 0;
  auto column = GameLineReward::create(getGuideIconCount(), GameLineReward::kRunGap);
  column->setAnchorPoint({0.5f, 0});
  column->setPosition(run_.state.screen.width / 2, planeY + 200);
  run_.world.add(column, -1);
  levelGuideNode = column;
  // The cast drops the remainder: a column 9000 high gives 6.
  auto stripes = GameSpeedLineAction::create(static_cast<int>(column->getContentSize().height / kStripeScreen));
  stripes->setAnchorPoint({0, 0});
  stripes->setPosition(0, 0);
  run_.world.add(stripes, -1);
  speedLineAction = stripes;
}
