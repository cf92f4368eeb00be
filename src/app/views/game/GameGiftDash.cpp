#include "app/views/game/GameGiftDash.h"

#include <cmath>
#include <vector>

#include "app/Globals.h"
#include "app/core/MusicUtil.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "app/views/game/GameAirPlane.h"
#include "app/views/game/GameLIneSingleReward.h"
#include "app/views/game/GameLayer.h"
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

void GameGiftDash::enterCountTrajectory(int segment) {
  if (layer_.rowOfSegment(segment).gift_track != "1") return;
  using GameTags::WallSide;
  auto left = layer_.getTrapContainerContainTagNode(GameTags::wallTag(segment, WallSide::Left));
  auto right = layer_.getTrapContainerContainTagNode(GameTags::wallTag(segment, WallSide::Right));
  if (!left || !right) return;
  const float offset = (left->getPositionX() + right->getPositionX()) / 2 - layer_.getScreenWidth() / 2;
  quickMoveAirPlane(offset, left->getPositionX(), right->getPositionX());
}

void GameGiftDash::quickMoveAirPlane(float offset, float, float) {
  layer_.dropBoostTimers();
  musicUtil->playEffectMusic("Music/speed_up.mp3");
  gameInfo().setIsLineReward(true);
  // A bounce ends with its spin, which stopping the plane's actions would cut off: the world
  // would go on sliding sideways instead of climbing, the plane untouchable.
  layer_.cancelBounce();
  auto plane = layer_.airPlane();
  if (plane) plane->stopAllActions();
  layer_.stopRotateByShakeHands();
  clearPath();
  addLineRewardLabelEffect();

  const double perSecond = 0.707 * layer_.currMoveSpeed() / GameLayer::updateSpeed;
  const float steer = perSecond > 0 ? static_cast<float>(std::abs(offset) / perSecond) : 0;
  std::weak_ptr<engine::Node> weak = layer_.weak();
  auto alive = [this, weak](void (GameGiftDash::*step)()) {
    return engine::CallFunc::create([this, weak, step] {
      if (weak.lock()) (this->*step)();
    });
  };
  if (plane) plane->setRotation(offset > 0 ? kTurnDegrees : -kTurnDegrees);
  layer_.runAction(engine::Sequence::create(
      {engine::DelayTime::create(steer), alive(&GameGiftDash::beginStraightRun), engine::DelayTime::create(kDashSeconds),
       alive(&GameGiftDash::endDash)}));
}

// The free traps and meteors ahead of the plane go: a plane that steers itself cannot dodge
// them, and those that dropped in just before the dash would lie on its path.
void GameGiftDash::clearPath() {
  auto plane = layer_.airPlane();
  if (!plane) return;
  const float tail = plane->getPositionY() - plane->getContentSize().height;
  std::vector<std::shared_ptr<engine::Node>> ahead;
  for (const auto& child : layer_.getChildren()) {
    const int tag = child->getTag();
    const bool meteor = tag >= GameTags::kFirstMeteor && tag <= GameTags::kLastMeteor;
    if ((meteor || std::dynamic_pointer_cast<GameTrap>(child)) && child->getWorldBoundingBox().maxY() > tail)
      ahead.push_back(child);
  }
  for (auto& trap : ahead) trap->removeFromParent();
}

void GameGiftDash::beginStraightRun() {
  if (auto plane = layer_.airPlane()) plane->setRotation(0);
  addLineRewardGuideEffect();
  layer_.runDashAt(kDashSpeedShare);
}

void GameGiftDash::endDash() {
  gameInfo().setIsLineReward(false);
  layer_.setSpeedLevel(1);
  layer_.armSteeringStep();
}

void GameGiftDash::finishInterruptedDash() {
  if (!gameInfo().getIsLineReward()) return;
  gameInfo().setIsLineReward(false);
  if (auto plane = layer_.airPlane()) plane->setRotation(0);
  layer_.setSpeedLevel(1);
}

void GameGiftDash::addLineRewardLabelEffect() {
  removeRewardLine();
  const float W = layer_.getScreenWidth(), H = layer_.getScreenHeight();
  auto background = engine::Sprite::create("Prop/txt_bg.png");
  background->setAnchorPoint({0.5f, 1});
  background->setPosition(W / 2, H - 150);
  layer_.addChild(background, 5);
  const float y = H - 150 - background->getContentSize().height / 2;
  auto text = engine::Sprite::create("Prop/txt_level.png");
  text->setPosition(-W / 2, y);
  layer_.addChild(text, 5);
  levelLabelNode = background;
  level = text;
  std::weak_ptr<engine::Node> weak = layer_.weak();
  text->runAction(engine::Sequence::create(
      {engine::MoveTo::create(0.3f, {W / 2, y}), engine::ScaleTo::create(0.2f, 1.5f), engine::ScaleTo::create(0.2f, 1),
       engine::DelayTime::create(4), engine::MoveTo::create(0.3f, {1.5f * W, y}), engine::CallFunc::create([this, weak] {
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
  const float groupHeight = GameLIneSingleReward::create(GameLIneSingleReward::kRunSpacing)->getContentSize().height;
  return static_cast<int>(std::ceil(layer_.baseMoveSpeed() * kDashSpeedShare * kDashSeconds / GameLayer::updateSpeed /
                                    (groupHeight + GameLineReward::kRunGap)));
}

void GameGiftDash::addLineRewardGuideEffect() {
  if (auto old = levelGuideNode.lock()) old->removeFromParent();
  if (auto old = speedLineAction.lock()) old->removeFromParent();
  auto plane = layer_.airPlane();
  const float planeY = plane ? plane->getPositionY() : 0;
  auto column = GameLineReward::create(getGuideIconCount(), GameLineReward::kRunGap);
  column->setAnchorPoint({0.5f, 0});
  column->setPosition(layer_.getScreenWidth() / 2, planeY + 200);
  layer_.addToTrapContainer(column, -1);
  levelGuideNode = column;
  auto stripes = GameSpeedLineAction::create(static_cast<int>(column->getContentSize().height / kStripeScreen));
  stripes->setAnchorPoint({0, 0});
  stripes->setPosition(0, 0);
  layer_.addToTrapContainer(stripes, -1);
  speedLineAction = stripes;
}
