/*
 * Sets up a flight run, drives its ticks and takes it down again. create() builds the state,
 * recorder, parts and scene in a fixed order, because each stage uses what the one before it made.
 * From then on the movement timer turns the plane's rotation and speed into a shift of the course
 * and background bands, while tilt readings are logged and passed to the steering. A destruction
 * or leaving the screen stops the timers and contacts and emits RunHalted; reliverFormGame()
 * clears interrupted states and starts movement again. Timers and listeners hold the layer weakly,
 * so none keeps it alive.
 */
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
#include "app/views/game/GameDeath.h"
#include "app/views/game/GameGhostPlane.h"
#include "app/views/game/GameGiftDash.h"
#include "app/views/game/GameMagnet.h"
#include "app/views/game/GamePropPickups.h"
#include "app/views/game/GameShield.h"
#include "app/views/game/GameSpeed.h"
#include "app/views/game/GameStars.h"
#include "app/views/game/GameSteering.h"
#include "app/views/game/GameTags.h"
#include "app/views/game/RunRecorder.h"
#include "engine/app/Director.h"
#include "engine/app/Scene.h"
#include "engine/core/Clock.h"
#include "engine/core/ExactMath.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Accelerometer.h"
#include "engine/ui/Sprite.h"

namespace {
// The plane is placed by, and turns about, this point well above its middle: on a plane 120 high
// it is 100 above the bottom.
constexpr float kPlaneAnchorY = 0.833f;
constexpr float kPlaneHeightShare = 0.26f;
constexpr float kGhostInterval = 2.0f;
constexpr int kMeteorRow = 3;

GameInfoModel& gameInfo() { return *appModel->getGameInfoModel(); }

float radians(double degrees) { return static_cast<float>(degrees * engine::kPi / 180); }

// Null when there is no director or running scene, so callers check the result each time.
engine::PhysicsWorld* runningPhysicsWorld() {
  auto* director = engine::Director::get();
  if (!director || !director->getRunningScene()) return nullptr;
  return director->getRunningScene()->getPhysicsWorld();
}
}  // namespace

// Defined here because the header only forward-declares the parts held by unique_ptr, and deleting
// them needs their full types.
GameLayer::GameLayer() = default;
GameLayer::~GameLayer() = default;

std::shared_ptr<GameLayer> GameLayer::create() {
  auto layer = std::make_shared<GameLayer>();
  // Kept out of the constructor: weak_from_this() is empty until a shared_ptr owns the layer, and
  // the timers set up in init() would then never reach it.
  layer->init();
  return layer;
}

template <class Fn>
void GameLayer::scheduleOnLayer(const char* key, float interval, int times, float delay, Fn fn) {
  // The weak pointer keeps a timer from prolonging the layer's life; a tick that comes after the
  // layer is gone does nothing.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  schedule(
      [weak, fn](float) {
        if (auto self = std::static_pointer_cast<GameLayer>(weak.lock())) (self.get()->*fn)();
      },
      key, interval, times, delay);
}

void GameLayer::init() {
  // Must come first, as the label, the plane and the backgrounds are all placed by this size.
  state_.screen = engine::Director::get()->getVisibleSize();
  setContentSize(state_.screen);
  DUadSdk::doPlayBannerId();
  gameInfo().clearCurrGameResult();
  // The run's clock starts at the server's seed when a ticket came, else at the wall clock's second.
  const auto ticket = gameInfo().takeRunTicket();
  const std::uint64_t seed = ticket ? ticket->seed : static_cast<std::uint64_t>(engine::Clock::nowWholeSeconds());
  RunClock::begin(seed);
  // Without a ticket the run id is empty.
  recorder_ = std::make_unique<RunRecorder>(*this, seed, ticket ? ticket->runId : std::string());
  auto maps = AppUtil::getCurrGameBgResource();
  currMainBg = maps.mainBg;
  currBehindBg = maps.behindBg;
  currDistanceBg = maps.distanceBg;

  const int shopId = appModel->getUserInfoModel()->getCurrUserAirPlaneType();
  // The user's plane type is a shop id. Speed and turn are looked up by the item id behind it,
  // while the plane itself is made from the shop id.
  currAirplaneItemId_ = extraConfig->ShopConfig().get(shopId).item_id;
  // The layer hears a destruction first: its timers stop before the parts drop their own.
  events_.on<RunEvent::PlaneDestroyed>([this](const RunEvent::PlaneDestroyed&) {
    closeAllListenersAndSchedule();
    setScoreVisible(false);
  });
  createRunParts();
  initMainFactors();
  createScoreLabel();
  initMainScene();
  addFlyDistance();
}

void GameLayer::createRunParts() {
  // Each part is given the same state, events and world, which belong to the layer; the header
  // declares these before the parts, so they are destroyed after them.
  RunContext run{*this, state_, events_, world_};
  course_ = std::make_unique<GameCourse>(run);
  contacts_ = std::make_unique<GameContacts>(run);
  bounce_ = std::make_unique<GameBounce>(run);
  death_ = std::make_unique<GameDeath>(run);
  speed_ = std::make_unique<GameSpeed>(run);
  stars_ = std::make_unique<GameStars>(run);
  magnet_ = std::make_unique<GameMagnet>(run);
  shield_ = std::make_unique<GameShield>(run);
  propPickups_ = std::make_unique<GamePropPickups>(run);
  giftDash_ = std::make_unique<GameGiftDash>(run);
  steering_ = std::make_unique<GameSteering>(run, extraConfig->ItemConfig().get(currAirplaneItemId_).turn);
}

void GameLayer::initMainFactors() {
  appUtil->updateAccelerateInfoByAirPlaneType(currAirplaneItemId_);
  // Base speed in units per tick: an item speed of 100 means 720 units a second, which is 12 a
  // tick if a tick lasts 1/60 second.
  const double baseMoveSpeed =
      720 * extraConfig->ItemConfig().get(currAirplaneItemId_).speed * RunState::updateSpeed / 100;
  speed_->initMainFactors(baseMoveSpeed, appUtil->getSpeedProcessValues());
  stars_->initMainFactors();
  recorder_->notePlane();
}

void GameLayer::createScoreLabel() {
  auto label = CommonActionLabel::create(0, kScoreDigits);
  label->setAnchorPoint({0.5f, 1});
  label->setPosition(state_.screen.width / 2 + 20, state_.screen.height - 40);
  addChild(label, 4);
  scoreLabel_ = label;
}

void GameLayer::initMainScene() {
  auto still = engine::Sprite::create(currMainBg);
  still->setPosition(state_.screen.width / 2, state_.screen.height / 2);
  addChild(still, -10);
  initBg_ = still;

  engine::Accelerometer::setEnabled(true);
  // The plane comes before the tilt listener, which is registered on it.
  createAirPlane();
  speed_->addSpeedEffect();
  steering_->armSteeringStep();
  speed_->gameBeginSpeedUp();
  addAccelerometerListener();
  // The bands must exist before the movement tick can run, because moveWorld() uses them without a
  // null check.
  initCreateSixBg();
  course_->createTrajectoryTrap();
  stars_->createStarNavigate();
  speed_->createSpeedLevel();
  magnet_->adsorbAllCoins();
  scheduleOnLayer(scheduleMove, static_cast<float>(RunState::updateSpeed), engine::Scheduler::kForever, 0,
                  &GameLayer::movingBackGround);
  startRecording();
  // One ghost is launched at once; the timer set next brings the others every 2 seconds.
  virtualMachineHandle();
  scheduleOnLayer(virtualMachine, kGhostInterval, engine::Scheduler::kForever, 0, &GameLayer::virtualMachineHandle);
  propPickups_->addUserPropInfo();
}

void GameLayer::createAirPlane() {
  const int type = appModel->getUserInfoModel()->getCurrUserAirPlaneType();
  auto plane = GameAirPlane::create(type);
  plane->setAnchorPoint({0.5f, kPlaneAnchorY});
  plane->setPosition(state_.screen.width / 2, kPlaneHeightShare * state_.screen.height);
  plane->setRotation(0);
  addChild(plane, 1);
  plane->addLoopEffect();
  // The layer's child list owns the plane. The state is only a way to reach it, so users lock it
  // and handle its absence.
  state_.plane = plane;
}

void GameLayer::setScoreVisible(bool visible) {
  if (auto label = scoreLabel_.lock()) label->setVisible(visible);
}

void GameLayer::addFlyDistance() {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // Redraws the label on its own timer, apart from the movement tick. The score is rounded down,
  // so 128.9 shows as 128.
  schedule(
      [weak](float) {
        auto self = std::static_pointer_cast<GameLayer>(weak.lock());
        if (!self) return;
        if (auto label = self->scoreLabel_.lock())
          label->updateCurrNumLabel(static_cast<long long>(std::floor(self->state_.flyScore)), kScoreDigits);
      },
      scheduleUpdateScore, 1.0f / 60);
}

// ---- Movement ----

void GameLayer::movingBackGround() {
  auto plane = state_.plane.lock();
  // A missing plane counts as upright, so the world still scrolls straight down.
  const double r = plane ? plane->getRotation() : 0;
  // Counted before the speed is read, so any change it makes to moveSpeed already applies to this
  // tick.
  speed_->countTick(RunState::updateSpeed);
  const double v = state_.moveSpeed;
  // The world moves against the heading: at speed 10 and a rotation of 30 degrees the shift is
  // (-5, -8.66), so the plane seems to fly up and to the right.
  float dx = static_cast<float>(v * engine::exact::sin(radians(-r)));
  float dy = static_cast<float>(-v * engine::exact::cos(radians(r)));
  // A bounce replaces both parts of the shift, whatever the plane's rotation is while it spins.
  if (state_.bouncing) {
    dx = static_cast<float>(state_.bounceXSpeed);
    dy = static_cast<float>(state_.bounceYSpeed);
  }
  // Only the vertical part counts as distance. Flying forward makes dy negative, hence the sign; a
  // bounce that pushes the world up takes distance and score back.
  state_.flyCount += -dy * RunState::pixelToMeter;
  state_.flyScore += -dy * RunState::pixelToMeter * state_.multiplier();
  // Running total of the sideways shift; the shift made on a relive is added to it too.
  state_.moveX += dx;
  // The course grows here (free traps, then the next segment), before the turn hint looks for
  // the segment it announces.
  course_->extendCourse();
  steering_->getViewNewLabel();
  moveWorld(dx, dy, true);
  // Judged with the contacts: a run that hears none (destroyed, or left) judges nothing.
  if (contactListener) contacts_->destroyPlaneOutsideChannel();
}

void GameLayer::moveWorld(float dx, float dy, bool meteorsFly) {
  world_.move([this, dx, dy, meteorsFly](int tag) {
    const bool meteor = tag >= GameTags::kFirstMeteor && tag <= GameTags::kLastMeteor;
    // The callback is asked by tag, and on a movement tick each meteor gets a shift of its own
    // instead of the shared one.
    return meteorsFly && meteor ? getMeteorShift(dx, dy) : engine::Vec2{dx, dy};
  });
  baseBand_->move(dx, dy);
  distanceBand_->move(dx, dy);
  clearBand_->move(dx, dy);
  // The checks follow the moves, so that they judge the bands where they now stand.
  checkBaseBg();
  checkDistanceBg();
  checkClearBg();
}

engine::Vec2 GameLayer::getMeteorShift(float dx, float dy) const {
  // Adds the meteor's own flight to the world's shift, taking 60 ticks as a second: 1.2 screen
  // widths to the left within meteor_time seconds. On a 750 wide screen with a time of 3 that is
  // 900 / 180 = 5 units a tick.
  const double t = extraConfig->ObstacleConfig().get(kMeteorRow).meteor_time;
  // Drawn anew at each call, so a meteor's fall varies from tick to tick between 20 and 40 percent
  // of the screen height per meteor_time. The generator is shared: an extra draw here changes what
  // later draws get.
  const int m = engine::Random::shared().integer(20, 40);
  return {static_cast<float>(dx - 1.2 * state_.screen.width / (t * 60)),
          static_cast<float>(dy - state_.screen.height * m / 100.0 / (t * 60))};
}

// ---- Called by the run controller ----

// What the run controller tells the run is written down as it is told.
void GameLayer::speedup(double seconds) {
  // The double is logged as its raw 64 bits, so 1.5 keeps its fraction, which a plain conversion
  // to an integer would lose.
  recorder_->event(runlog::EventKind::kSpeedup, runlog::bitCast<std::int64_t>(seconds));
  speed_->speedup(seconds);
}
void GameLayer::beginAdsorbFunction() {
  recorder_->event(runlog::EventKind::kPropUse, GameConfig::propType::kPropAdsorb);
  magnet_->beginAdsorbFunction();
}
void GameLayer::beginNoEnemyStatus() {
  recorder_->event(runlog::EventKind::kPropUse, GameConfig::propType::kPropNoEnemy);
  shield_->beginNoEnemyStatus();
}
void GameLayer::hideFingerView() { propPickups_->hideFingerView(); }
// The gift dash sets this flag when it starts and clears it at either of its endings.
bool GameLayer::controlsHeld() const { return gameInfo().getIsLineReward(); }

void GameLayer::reliverFormGame() {
  // Logged before the outcome is known, so a relive that is turned down below is in the log as
  // well.
  recorder_->event(runlog::EventKind::kReliveTaken);
  if (!death_->relive()) return;
  // Whatever the destruction cut short must not leave the plane stuck.
  bounce_->cancel();
  speed_->finishInterruptedCountdown();
  giftDash_->finishInterruptedDash();
  magnet_->stopAdSorbFunction();

  if (auto plane = state_.plane.lock()) {
    plane->setVisible(true);
    // The lean is mirrored: a plane destroyed at 30 degrees comes back at -30, heading to the
    // other side.
    plane->setRotation(-plane->getRotation());
  }
  setScoreVisible(true);
  // The relived plane comes back clear of the walls, or it would be thrown or destroyed again at once.
  if (const float dx = bounce_->shiftClearOfWalls(); dx != 0) {
    // The whole world is shifted sideways instead of the plane. Meteors take the same shift as the
    // rest here, since this is not a movement tick.
    state_.moveX += dx;
    moveWorld(dx, 0, false);
  }
  // Contacts are heard again only now that the plane stands clear of the walls.
  closePhysicsContact();
  addPhysicsContactCheck();
  // Calls the shield directly rather than through the layer's beginNoEnemyStatus(), which would
  // log a prop use that did not happen.
  shield_->beginNoEnemyStatus();
  startMoving();
  steering_->armSteeringStep();
}

// Not among the run's timers: a destroyed plane's rotation still counts until the run ends.
void GameLayer::startRecording() {
  schedule(
      [weak = weak_from_this()](float) {
        if (auto self = std::static_pointer_cast<GameLayer>(weak.lock())) self->recorder_->step();
      },
      scheduleRecord, 0);
}

void GameLayer::startMoving() {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // Uses the same key as the first start, so closeAllListenersAndSchedule() stops this timer as
  // well.
  schedule(
      [weak](float) {
        if (auto layer = std::static_pointer_cast<GameLayer>(weak.lock())) layer->movingBackGround();
      },
      scheduleMove, static_cast<float>(RunState::updateSpeed));
  addFlyDistance();
}

// ---- Entering and leaving ----

void GameLayer::onEnter() {
  engine::Layer::onEnter();
  // Drawn even when the music is off, so the setting does not change how many numbers the run
  // takes from the shared generator.
  const int n = engine::Random::shared().integer(1, 100);
  if (gameInfo().getCurrMusicIsOn()) {
    char path[32];
    // n % 10 + 1 picks a track from 1 to 10: 37 gives 8, and 100 gives 1.
    std::snprintf(path, sizeof path, "Music/bgm_%d.mp3", n % 10 + 1);
    musicUtil->playBackGroundMusic(path, true);
  }
  // The filter sits on the scene's physics world and not on the layer, so onExit() has to take it
  // off again.
  if (auto* world = runningPhysicsWorld()) world->setPairFilter(&GameContacts::heard);
  addPhysicsContactCheck();
}

void GameLayer::onExit() {
  musicUtil->StopBackGroundMusic();
  closeAllListenersAndSchedule();
  if (auto* world = runningPhysicsWorld()) world->setPairFilter(nullptr);
  gameInfo().clearAllSavePropTtpe();
  // The flag lives in the model, which is not part of the layer: a run left in the middle of a
  // dash would otherwise hand it on still set.
  gameInfo().setIsLineReward(false);
  engine::Layer::onExit();
}

void GameLayer::closeAllListenersAndSchedule() {
  closePhysicsContact();
  for (const char* key : {scheduleMove, scheduleUpdateScore, virtualMachine}) unschedule(key);
  // A run that is destroyed and then left passes here twice, so handlers of RunHalted must bear
  // hearing it again.
  events_.emit(RunEvent::RunHalted{});
}

void GameLayer::addPhysicsContactCheck() {
  auto* world = runningPhysicsWorld();
  if (!world) return;
  // Drops an earlier listener first; with two registered, a single contact would be handled twice.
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
  // Zero stands for no listener. movingBackGround() reads it too, and skips the channel check
  // while it is zero.
  contactListener = 0;
}

bool GameLayer::onContactBegin(engine::PhysicsContact& contact) { return contacts_->onContactBegin(contact); }

// ---- Steering ----

void GameLayer::addAccelerometerListener() {
  auto plane = state_.plane.lock();
  std::weak_ptr<engine::Node> weak = weak_from_this();
  engine::Accelerometer::addListener(
      plane, [weak](const engine::AccelerometerEvent&, double flag, double, double, double tilt) {
        if (flag != 1) return;
        if (auto self = std::static_pointer_cast<GameLayer>(weak.lock())) {
          // Each reading goes into the log before the steering acts on it.
          self->recorder_->reading(tilt);
          self->steering_->solveDataZ(tilt);
        }
      });
}

// ---- Backgrounds ----

void GameLayer::initCreateSixBg() {
  createBaseBg();
  createDistanceBg();
  createClearBg();
}

void GameLayer::createBaseBg() {
  baseBand_ = std::make_unique<GameBackgroundBand>(*this, getSwitchBgRes(), getBaseBgTag(), 1.0f, state_.screen);
}

void GameLayer::createDistanceBg() {
  // This band gets a factor of a third: where the others move 12 units, it moves 4.
  distanceBand_ =
      std::make_unique<GameBackgroundBand>(*this, getDistanceBgRes(), -2, distanceMoveFactor, state_.screen);
}

void GameLayer::createClearBg() {
  clearBand_ = std::make_unique<GameBackgroundBand>(*this, getClearBgRes(), getClearBgTag(), 1.0f, state_.screen);
}

void GameLayer::checkBaseBg() { baseBand_->check(); }
void GameLayer::checkDistanceBg() { distanceBand_->check(); }
void GameLayer::checkClearBg() { clearBand_->check(); }

// ---- Ghost planes ----

void GameLayer::virtualMachineHandle() { createVirtualMachine(); }

float GameLayer::getCurrVirtualRotation() const {
  const TrapConfigRecord* segment = state_.laidSegment(state_.checkLine);
  // With no segment laid for the current check line, 90 is returned, which gives the ghost
  // rotation 0 and no sideways travel.
  if (state_.checkLine > static_cast<int>(state_.laidSegments.size()) || !segment) return 90;
  return static_cast<float>(segment->angle);
}

// Only a straight segment needs a draw: its ghosts start anywhere in the middle third.
float GameLayer::getCurrInitPositionX(int side, float angle) {
  const int m = angle == 90 ? engine::Random::shared().integer(0, 100) : 0;
  return GameGhostPlane::initPositionX(side, angle, m, state_.screen.width);
}

void GameLayer::createVirtualMachine() {
  AppUtil::setRandomSeed();
  auto& random = engine::Random::shared();
  // The draws come in a fixed order: n, then the start position if the segment is straight, then
  // the flame. Swapping them would change the ghost that the same random sequence gives.
  const int n = random.integer(1, 100);
  const float angle = getCurrVirtualRotation();
  const float startX = getCurrInitPositionX(GameGhostPlane::sideOf(n), angle);
  auto flight = GameGhostPlane::plan(n, angle, startX, state_.screen, static_cast<float>(state_.moveSpeed),
                                     static_cast<float>(RunState::updateSpeed));
  // Maps 1..5 onto 2, 3, 4, 5, 1, so each flame picture keeps an equal chance.
  const int flame = random.integer(1, 5) % 5 + 1;
  // No handle is kept, because the ghost removes itself when its flight ends.
  addChild(GameGhostPlane::create(flight, flame), -2);
}
