#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/core/AppUtil.h"
#include "app/views/game/GameBackgroundBand.h"
#include "app/views/game/RunEvents.h"
#include "app/views/game/RunState.h"
#include "app/views/game/RunWorld.h"
#include "engine/ui/Layer.h"

namespace engine {
struct PhysicsContact;
class Sprite;
}  // namespace engine
class CommonActionLabel;
class GameAirPlane;
class GameBounce;
class GameContacts;
class GameCourse;
class GameDeath;
class GameGiftDash;
class GameMagnet;
class GamePropPickups;
class GameShield;
class GameSpeed;
class GameStars;
class GameSteering;
class RunRecorder;
class RunTestView;

// The flight run. The plane stays near the bottom of the screen and only turns; every tick the
// whole world (course objects and backgrounds) is shifted against its heading. Made afresh for
// every run; it starts moving as soon as it is on the screen.
//
// The layer composes the run's parts (course, contacts, bounce, death, speed, stars, magnet,
// shield, pickups, gift dash, steering). They share one RunState, tell each other what happened
// through the run's events, and keep their own timers; none of them reaches into another.
class GameLayer : public engine::Layer {
 public:
  // The layer's own timers: the movement tick, the score label, the ghost planes.
  static constexpr const char* scheduleMove = "scheduleMove";
  static constexpr const char* scheduleUpdateScore = "scheduleUpdateScore";
  static constexpr const char* virtualMachine = "virtualMachine";
  // Every world step for the layer's whole life: the run's input log.
  static constexpr const char* scheduleRecord = "scheduleRecord";

  static constexpr const char* kScoreDigits = "Fail/num1/";

  static std::shared_ptr<GameLayer> create();
  GameLayer();
  ~GameLayer() override;
  const char* className() const override { return "GameLayer"; }

  void onEnter() override;
  void onExit() override;

  // ---- Called by the run controller ----
  // One speed level up for that many seconds.
  void speedup(double seconds);
  void beginAdsorbFunction();
  void beginNoEnemyStatus();
  void hideFingerView();
  // Brings the destroyed plane back, shielded for 3 seconds.
  void reliverFormGame();
  // True while the game steers the plane itself (a gift dash): the player cannot dodge.
  bool controlsHeld() const;

  // ---- The run as it stands ----
  const RunState& state() const { return state_; }
  // The course objects that scroll with the world.
  RunWorld& world() { return world_; }
  const RunWorld& world() const { return world_; }
  // What steers the run, written down for its replay and the server's check.
  RunRecorder& recorder() { return *recorder_; }
  const RunRecorder& recorder() const { return *recorder_; }
  int currAirplaneItemId() const { return currAirplaneItemId_; }
  float getScreenWidth() const { return state_.screen.width; }
  float getScreenHeight() const { return state_.screen.height; }

  // ---- Movement and contacts ----
  // One movement tick: distance, score, the course ahead, and the world shifted.
  void movingBackGround();
  void addPhysicsContactCheck();
  void closePhysicsContact();
  void setScoreVisible(bool visible);

  // ---- Backgrounds and ghost planes ----
  void initCreateSixBg();
  void createBaseBg();
  void createDistanceBg();
  void createClearBg();
  void checkBaseBg();
  void checkDistanceBg();
  void checkClearBg();
  void virtualMachineHandle();
  void createVirtualMachine();
  float getCurrVirtualRotation() const;
  float getCurrInitPositionX(int side, float angle);
  const std::string& getSwitchBgRes() const { return currMainBg; }
  const std::string& getClearBgRes() const { return currBehindBg; }
  const std::string& getDistanceBgRes() const { return currDistanceBg; }
  int getBaseBgTag() const { return -3; }
  int getClearBgTag() const { return 2; }

  // Pictures and views.
  const GameBackgroundBand& baseBand() const { return *baseBand_; }
  const GameBackgroundBand& distanceBand() const { return *distanceBand_; }
  const GameBackgroundBand& clearBand() const { return *clearBand_; }
  std::shared_ptr<engine::Sprite> initBg() const { return initBg_.lock(); }
  std::shared_ptr<CommonActionLabel> scoreLabel() const { return scoreLabel_.lock(); }

 private:
  friend class RunTestView;

  void init();
  void createRunParts();
  void initMainFactors();
  void createScoreLabel();
  void initMainScene();
  void createAirPlane();
  void addAccelerometerListener();
  void addFlyDistance();
  void startMoving();
  void startRecording();
  // Every timer of the run off and contacts no longer heard.
  void closeAllListenersAndSchedule();
  engine::Vec2 getMeteorShift(float dx, float dy) const;
  // Shifts the course objects and the backgrounds by (dx, dy); meteors fly on their own besides
  // on a movement tick.
  void moveWorld(float dx, float dy, bool meteorsFly);
  bool onContactBegin(engine::PhysicsContact& contact);
  template <class Fn>
  void scheduleOnLayer(const char* key, float interval, int times, float delay, Fn fn);

  RunState state_;
  RunEvents events_;
  RunWorld world_{*this};
  int contactListener = 0;
  int currAirplaneItemId_ = 1;
  std::unique_ptr<RunRecorder> recorder_;

  static constexpr float distanceMoveFactor = 1.0f / 3;  // the far band scrolls at a third
  std::string currMainBg, currBehindBg, currDistanceBg;
  std::unique_ptr<GameBackgroundBand> baseBand_, distanceBand_, clearBand_;
  std::weak_ptr<CommonActionLabel> scoreLabel_;
  std::weak_ptr<engine::Sprite> initBg_;

  // The run's parts, made in this order: it is the order their event handlers run in.
  std::unique_ptr<GameCourse> course_;
  std::unique_ptr<GameContacts> contacts_;
  std::unique_ptr<GameBounce> bounce_;
  std::unique_ptr<GameDeath> death_;
  std::unique_ptr<GameSpeed> speed_;
  std::unique_ptr<GameStars> stars_;
  std::unique_ptr<GameMagnet> magnet_;
  std::unique_ptr<GameShield> shield_;
  std::unique_ptr<GamePropPickups> propPickups_;
  std::unique_ptr<GameGiftDash> giftDash_;
  std::unique_ptr<GameSteering> steering_;
};
