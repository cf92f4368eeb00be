// The run layer's parts and the operations the run controller calls on them.
#include <bit>

#include "app/Globals.h"
#include "app/core/ExtraConfig.h"
#include "app/core/GameConfig.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "app/views/game/GameBounce.h"
#include "app/views/game/GameContacts.h"
#include "app/views/game/GameCourse.h"
#include "app/views/game/GameDeath.h"
#include "app/views/game/GameGiftDash.h"
#include "app/views/game/GameLayer.h"
#include "app/views/game/GameMagnet.h"
#include "app/views/game/GamePropPickups.h"
#include "app/views/game/GameShield.h"
#include "app/views/game/GameSpeed.h"
#include "app/views/game/GameStars.h"
#include "app/views/game/GameSteering.h"
#include "app/views/game/RunRecorder.h"

// Both are defaulted here, where the part headers are included, because destroying a part held by
// a unique_ptr needs its complete type.
GameLayer::GameLayer() = default;
GameLayer::~GameLayer() = default;

// Builds every part from the layer itself, which the parts take as their context. It has to run
// before any of the forwarding methods below, since they dereference the part pointers without a
// check.
void GameLayer::createRunParts() {
  course = std::make_unique<GameCourse>(*this);
  contacts = std::make_unique<GameContacts>(*this);
  bounce = std::make_unique<GameBounce>(*this);
  death = std::make_unique<GameDeath>(*this);
  speed = std::make_unique<GameSpeed>(*this);
  stars = std::make_unique<GameStars>(*this);
  magnet = std::make_unique<GameMagnet>(*this);
  shield = std::make_unique<GameShield>(*this);
  propPickups = std::make_unique<GamePropPickups>(*this);
  giftDash = std::make_unique<GameGiftDash>(*this);
  // The turn setting is read once, from the item entry of the current airplane, so
  // currAirplaneItemId_ must hold the chosen plane before the parts are created.
  steering = std::make_unique<GameSteering>(*this, extraConfig->ItemConfig().get(currAirplaneItemId_).turn);
}

// What the run controller tells the run is written down as it is told.
void GameLayer::speedup(double seconds) {
  // The event carries a 64-bit integer, so the double goes in bit for bit rather than rounded: 2.5
  // is stored as 0x4004000000000000, and the same cast backwards gives exactly 2.5 again.
  recorder->event(runlog::EventKind::kSpeedup, std::bit_cast<std::int64_t>(seconds));
  speed->speedup(seconds);
}
void GameLayer::beginAdsorbFunction() {
  // The use is written down before the magnet is asked to start, and it stays recorded even when
  // GameMagnet returns early because its field node is gone.
  recorder->event(runlog::EventKind::kPropUse, GameConfig::propType::kPropAdsorb);
  magnet->beginAdsorbFunction();
}
void GameLayer::beginNoEnemyStatus() {
  recorder->event(runlog::EventKind::kPropUse, GameConfig::propType::kPropNoEnemy);
  shield->beginNoEnemyStatus();
}
void GameLayer::hideFingerView() { propPickups->hideFingerView(); }
void GameLayer::reliverFormGame() {
  // This event has no value beside its kind. As in the other recorded calls, the entry comes
  // before the effect, so anything recorded while the part acts will follow it.
  recorder->event(runlog::EventKind::kReliveTaken);
  death->reliverFormGame();
}
// The answer comes from the line-reward flag in the shared game model, not from a part, so it is
// usable without createRunParts().
bool GameLayer::controlsHeld() const { return appModel->getGameInfoModel()->getIsLineReward(); }
void GameLayer::startBounce(int wallTag) { bounce->start(wallTag); }
void GameLayer::cancelBounce() { bounce->cancel(); }
void GameLayer::destroyPlane() { death->destroy(); }
bool GameLayer::isPlaneDestroyed() const { return death->isDestroyed(); }
void GameLayer::enterCountTrajectory(int segment) { giftDash->enterCountTrajectory(segment); }
void GameLayer::finishInterruptedDash() { giftDash->finishInterruptedDash(); }
void GameLayer::holdSpeedForBounce() { speed->holdForBounce(); }
void GameLayer::resumeSpeedAfterBounce() { speed->resumeAfterBounce(); }
void GameLayer::dropBoostTimers() { speed->dropBoostTimers(); }
void GameLayer::finishInterruptedCountdown() { speed->finishInterruptedCountdown(); }
void GameLayer::updateSpeedUpLabel() { speed->updateSpeedUpLabel(); }
void GameLayer::setSpeedLevel(int level) { speed->setLevel(level); }
void GameLayer::stopAdSorbFunction() { magnet->stopAdSorbFunction(); }
void GameLayer::countStar() { stars->countStar(); }
void GameLayer::adsorbAllCoinAction(engine::Vec2 position) { stars->adsorbAllCoinAction(position); }
// The icon starts at the plane's nose as it is at the moment of the call; the stars part supplies
// both the position and the icon.
void GameLayer::showCollectedStar() { stars->createOneSingleStarIconView(stars->planeNose()); }
// The prop part also calls this same method of its own for RunEvent::PropPicked. Using both routes
// for one pickup would send two icons to the bar.
void GameLayer::addPropToBarPosition(int propType, engine::Vec2 position) {
  propPickups->addPropToBarPosition(propType, position);
}
void GameLayer::runDashAt(double baseShare) { speed->runDashAt(baseShare); }
// The value is the speed part's level, the same kind of number that setSpeedLevel() takes, and not
// a speed; currMoveSpeed() gives that.
int GameLayer::currSpeedProcess() const { return speed->level(); }
double GameLayer::currMoveSpeed() const { return speed->moveSpeed(); }
double GameLayer::baseMoveSpeed() const { return speed->baseSpeed(); }
const std::array<double, 5>& GameLayer::speedTotalProcess() const { return speed->multipliers(); }
bool GameLayer::autoSpeedUpProcessing() const { return speed->countdownRunning(); }
double GameLayer::currSpeedTime() const { return speed->timeAboveLevelOne(); }
bool GameLayer::refectFlying() const { return bounce->isFlying(); }
double GameLayer::reflectFlyXSpeed() const { return bounce->flyXSpeed(); }
int GameLayer::currTrajectoryNum() const { return course->currTrajectoryNum(); }
const std::map<int, TrapConfigRecord>& GameLayer::TotalTrapConfigContanier() const {
  return course->TotalTrapConfigContanier();
}
const TrapConfigRecord* GameLayer::laidSegment(int segment) const { return course->laidSegment(segment); }
void GameLayer::stopRotateByShakeHands() { steering->stopRotateByShakeHands(); }
void GameLayer::armSteeringStep() { steering->armSteeringStep(); }
int GameLayer::currStarNum() const { return stars->currStarNum(); }
const TrajectoryRow& GameLayer::rowOfSegment(int segment) const { return course->rowOfSegment(segment); }

// Finds a trap by tag among weak references, which do not keep the nodes alive. If several
// attached traps share the tag, the first in container order is returned; with no match the result
// is null, so callers must check it.
std::shared_ptr<engine::Node> GameLayer::getTrapContainerContainTagNode(int tag) const {
  for (const auto& weak : trapContainer_) {
    auto node = weak.lock();
    // Being alive is not enough: a trap taken off the layer may still be held elsewhere, and the
    // parent test keeps such a node from being returned.
    if (node && node->getParent() == this && node->getTag() == tag) return node;
  }
  return nullptr;
}
