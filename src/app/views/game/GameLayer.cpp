#include "app/views/game/GameLayer.h"

#include <cmath>
#include <cstdio>

#include "app/Globals.h"
#include "app/core/ExtraConfig.h"
#include "app/core/GameConfig.h"
#include "app/core/MusicUtil.h"
#include "app/core/RunClock.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "app/model/UserInfoModel.h"
#include "app/platform/DUadSdk.h"
#include "app/views/common/CommonActionLabel.h"
#include "app/views/game/GameAirPlane.h"
#include "app/views/game/GameBounce.h"
#include "app/views/game/GameContacts.h"
#include "app/views/game/GameCourse.h"
#include "app/views/game/GameMagnet.h"
#include "app/views/game/GamePropPickups.h"
#include "app/views/game/GameSpeed.h"
#include "app/views/game/GameStars.h"
#include "app/views/game/GameSteering.h"
#include "app/views/game/RunRecorder.h"
#include "app/views/game/GameGhostPlane.h"
#include "engine/app/Director.h"
#include "engine/core/Clock.h"
#include "engine/core/ExactMath.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Accelerometer.h"
#include "engine/app/Scene.h"
#include "engine/ui/Sprite.h"

namespace {
constexpr float kPlaneAnchorY = 0.833f;
constexpr float kPlaneHeightShare = 0.26f;
constexpr float kGhostInterval = 2.0f;
constexpr int kMeteorRow = 3;

GameInfoModel& gameInfo() { return *appModel->getGameInfoModel(); }

float radians(double degrees) { return static_cast<float>(degrees * engine::kPi / 180); }

engine::PhysicsWorld* runningPhysicsWorld() {
  auto* director = engine::Director::get();
  if (!director || !director->getRunningScene()) return nullptr;
  return director->getRunningScene()->getPhysicsWorld();
}
}  // namespace

std::shared_ptr<GameLayer> GameLayer::create() {
  auto layer = std::make_shared<GameLayer>();
  layer->init();
  return layer;
}

template <class Fn>
void GameLayer::scheduleOnLayer(const char* key, float interval, int times, float delay, Fn fn) {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  schedule(
      [weak, fn](float) {
        if (auto self = std::static_pointer_cast<GameLayer>(weak.lock())) (self.get()->*fn)();
      },
      key, interval, times, delay);
}

void GameLayer::init() {
  screen_ = engine::Director::get()->getVisibleSize();
  setContentSize(screen_);
  DUadSdk::doPlayBannerId();
  gameInfo().clearCurrGameDeathCount();
  // The run's clock starts at the server's seed when a ticket came, else at the wall clock's second.
  const auto ticket = gameInfo().takeRunTicket();
  const std::uint64_t seed = ticket ? ticket->seed : static_cast<std::uint64_t>(engine::Clock::nowWholeSeconds());
  RunClock::begin(seed);
  recorder = std::make_unique<RunRecorder>(*this, seed, ticket ? ticket->runId : std::string());
  auto maps = AppUtil::getCurrGameBgResource();
  currMainBg = maps.mainBg;
  currBehindBg = maps.behindBg;
  currDistanceBg = maps.distanceBg;

  const int shopId = appModel->getUserInfoModel()->getCurrUserAirPlaneType();
  currAirplaneItemId_ = extraConfig->ShopConfig().get(shopId).item_id;
  createRunParts();
  initMainFactors();
  createScoreLabel();
  initMainScene();
  addFlyDistance();
}

void GameLayer::initMainFactors() {
  appUtil->updateAccelerateInfoByAirPlaneType(currAirplaneItemId_);
  const double baseMoveSpeed = 720 * extraConfig->ItemConfig().get(currAirplaneItemId_).speed * updateSpeed / 100;
  speed->initMainFactors(baseMoveSpeed, appUtil->getSpeedProcessValues());
  stars->initMainFactors();
  recorder->notePlane();
}

void GameLayer::createScoreLabel() {
  auto label = CommonActionLabel::create(0, kScoreDigits);
  label->setAnchorPoint({0.5f, 1});
  label->setPosition(screen_.width / 2 + 20, screen_.height - 40);
  addChild(label, 4);
  scoreLabel_ = label;
}

void GameLayer::initMainScene() {
  auto still = engine::Sprite::create(currMainBg);
  still->setPosition(screen_.width / 2, screen_.height / 2);
  addChild(still, -10);
  initBg_ = still;

  engine::Accelerometer::setEnabled(true);
  createAirPlane();
  speed->addSpeedEffect();
  armSteeringStep();
  speed->gameBeginSpeedUp();
  addAccelerometerListener();
  initCreateSixBg();
  course->createTrajectoryTrap();
  stars->createStarNavigate();
  speed->createSpeedLevel();
  magnet->adsorbAllCoins();
  scheduleOnLayer(scheduleMove, static_cast<float>(updateSpeed), engine::Scheduler::kForever, 0,
                  &GameLayer::movingBackGround);
  // Every world step, for the whole life of the layer (a destroyed plane's rotation still counts).
  schedule(
      [weak = weak_from_this()](float) {
        if (auto self = std::static_pointer_cast<GameLayer>(weak.lock())) self->recorder->step();
      },
      scheduleRecord, 0);
  virtualMachineHandle();
  scheduleOnLayer(virtualMachine, kGhostInterval, engine::Scheduler::kForever, 0, &GameLayer::virtualMachineHandle);
  propPickups->addUserPropInfo();
}

void GameLayer::createAirPlane() {
  const int type = appModel->getUserInfoModel()->getCurrUserAirPlaneType();
  auto plane = GameAirPlane::create(type);
  plane->setAnchorPoint({0.5f, kPlaneAnchorY});
  plane->setPosition(screen_.width / 2, kPlaneHeightShare * screen_.height);
  plane->setRotation(0);
  addChild(plane, 1);
  plane->addLoopEffect();
  airPlane_ = plane;
}

void GameLayer::setScoreVisible(bool visible) {
  if (auto label = scoreLabel_.lock()) label->setVisible(visible);
}

void GameLayer::addFlyDistance() {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  schedule(
      [weak](float) {
        auto self = std::static_pointer_cast<GameLayer>(weak.lock());
        if (!self) return;
        if (auto label = self->scoreLabel_.lock())
          label->updateCurrNumLabel(static_cast<long long>(std::floor(self->currFlyScore_)), kScoreDigits);
      },
      scheduleUpdateScore, 1.0f / 60);
}

// ---- Movement ----

void GameLayer::movingBackGround() {
  auto plane = airPlane_.lock();
  const double r = plane ? plane->getRotation() : 0;
  speed->countTick(updateSpeed);
  const double v = speed->moveSpeed();
  float dx = static_cast<float>(v * engine::exact::sin(radians(-r)));
  float dy = static_cast<float>(-v * engine::exact::cos(radians(r)));
  if (bounce->isFlying()) {
    dx = static_cast<float>(bounce->flyXSpeed());
    dy = static_cast<float>(bounce->flyYSpeed());
  }
  currFlyCount_ += -dy * pixelToMeter;
  currFlyScore_ += -dy * pixelToMeter * speed->multiplier();
  currMoveX_ += dx;
  // The course grows here (free traps, then the next segment), before the turn hint looks for
  // the segment it announces.
  course->extendCourse();
  steering->getViewNewLabel();
  moveTrapContainer(dx, dy);
  baseBand_->move(dx, dy);
  distanceBand_->move(dx, dy);
  clearBand_->move(dx, dy);
  checkBaseBg();
  checkDistanceBg();
  checkClearBg();
}

engine::Vec2 GameLayer::getMeteorShift(float dx, float dy) const {
  const double t = extraConfig->ObstacleConfig().get(kMeteorRow).meteor_time;
  const int m = engine::Random::shared().integer(20, 40);
  return {static_cast<float>(dx - 1.2 * screen_.width / (t * 60)),
          static_cast<float>(dy - screen_.height * m / 100.0 / (t * 60))};
}

void GameLayer::moveTrapContainer(float dx, float dy) {
  std::vector<std::weak_ptr<engine::Node>> kept;
  kept.reserve(trapContainer_.size());
  for (auto& weak : trapContainer_) {
    auto node = weak.lock();
    // Objects taken off the layer elsewhere (collected, destroyed) drop out of the list.
    if (!node || node->getParent() != this) continue;
    const int tag = node->getTag();
    engine::Vec2 shift = tag >= GameTags::kFirstMeteor && tag <= GameTags::kLastMeteor ? getMeteorShift(dx, dy) : engine::Vec2{dx, dy};
    node->setPosition(node->getPosition() + shift);
    const float top = node->getPositionY() +
                      (1 - node->getAnchorPoint().y) * node->getContentSize().height * node->getScaleY();
    if (top <= 0) {
      node->removeFromParent();
      continue;
    }
    kept.push_back(weak);
  }
  trapContainer_ = std::move(kept);
}

void GameLayer::addToTrapContainer(const std::shared_ptr<engine::Node>& node, int z) {
  if (!node) return;
  if (node->getParent() != this) addChild(node, z);
  trapContainer_.push_back(node);
}

// ---- Entering and leaving ----

void GameLayer::onEnter() {
  engine::Layer::onEnter();
  const int n = engine::Random::shared().integer(1, 100);
  if (gameInfo().getCurrMusicIsOn()) {
    char path[32];
    std::snprintf(path, sizeof path, "Music/bgm_%d.mp3", n % 10 + 1);
    musicUtil->playBackGroundMusic(path, true);
  }
  addPhysicsContactCheck();
}

void GameLayer::onExit() {
  musicUtil->StopBackGroundMusic();
  closeAllListenersAndSchedule();
  gameInfo().clearAllSavePropTtpe();
  gameInfo().setIsLineReward(false);
  engine::Layer::onExit();
}

void GameLayer::closeAllListenersAndSchedule() {
  closePhysicsContact();
  for (const char* key : {schedulePopGameResult, scheduleMove, scheduleAddData, scheduleAgain, scheduleUpdateScore,
                          scheduleSpeedup, scheduleSpeedDown, scheduleGameBegin, scheduleAdsorb, scheduleNoEnemy,
                          virtualMachine})
    unschedule(key);
}

void GameLayer::addPhysicsContactCheck() {
  auto* world = runningPhysicsWorld();
  if (!world) return;
  closePhysicsContact();
  std::weak_ptr<engine::Node> weak = weak_from_this();
  contactListener = world->addContactListener(
      [weak](engine::PhysicsContact& contact) {
        auto self = std::static_pointer_cast<GameLayer>(weak.lock());
        return self ? self->onContactBegin(contact) : true;
      },
      1);
}

void GameLayer::closePhysicsContact() {
  if (!contactListener) return;
  if (auto* world = runningPhysicsWorld()) world->removeContactListener(contactListener);
  contactListener = 0;
}

bool GameLayer::onContactBegin(engine::PhysicsContact& contact) { return contacts->onContactBegin(contact); }

// ---- Steering ----

void GameLayer::addAccelerometerListener() {
  auto plane = airPlane_.lock();
  std::weak_ptr<engine::Node> weak = weak_from_this();
  engine::Accelerometer::addListener(plane, [weak](const engine::AccelerometerEvent&, double flag, double, double,
                                                   double tilt) {
    if (flag != 1) return;
    if (auto self = std::static_pointer_cast<GameLayer>(weak.lock())) {
      self->recorder->reading(tilt);
      self->steering->solveDataZ(tilt);
    }
  });
}

// ---- Backgrounds ----

void GameLayer::initCreateSixBg() {
  createBaseBg();
  createDistanceBg();
  createClearBg();
}

void GameLayer::createBaseBg() { baseBand_ = std::make_unique<GameBackgroundBand>(*this, getSwitchBgRes(), getBaseBgTag(), 1.0f, screen_); }

void GameLayer::createDistanceBg() {
  distanceBand_ = std::make_unique<GameBackgroundBand>(*this, getDistanceBgRes(), -2, distanceMoveFactor, screen_);
}

void GameLayer::createClearBg() { clearBand_ = std::make_unique<GameBackgroundBand>(*this, getClearBgRes(), getClearBgTag(), 1.0f, screen_); }

void GameLayer::checkBaseBg() { baseBand_->check(); }
void GameLayer::checkDistanceBg() { distanceBand_->check(); }
void GameLayer::checkClearBg() { clearBand_->check(); }

// ---- Ghost planes ----

void GameLayer::virtualMachineHandle() { createVirtualMachine(); }

float GameLayer::getCurrVirtualRotation() const {
  const TrapConfigRecord* segment = course->laidSegment(currCheckLineNum_);
  if (currCheckLineNum_ > static_cast<int>(course->TotalTrapConfigContanier().size()) || !segment) return 90;
  return static_cast<float>(segment->angle);
}

// Only a straight segment needs a draw: its ghosts start anywhere in the middle third.
float GameLayer::getCurrInitPositionX(int side, float angle) {
  const int m = angle == 90 ? engine::Random::shared().integer(0, 100) : 0;
  return GameGhostPlane::initPositionX(side, angle, m, screen_.width);
}

void GameLayer::createVirtualMachine() {
  AppUtil::setRandomSeed();
  auto& random = engine::Random::shared();
  const int n = random.integer(1, 100);
  const float angle = getCurrVirtualRotation();
  const float startX = getCurrInitPositionX(GameGhostPlane::sideOf(n), angle);
  auto flight = GameGhostPlane::plan(n, angle, startX, screen_, static_cast<float>(speed->moveSpeed()),
                                     static_cast<float>(updateSpeed));
  const int flame = random.integer(1, 5) % 5 + 1;
  addChild(GameGhostPlane::create(flight, flame), -2);
}
