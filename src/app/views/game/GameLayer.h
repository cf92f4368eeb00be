#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/core/AppUtil.h"
#include "app/views/game/GameBackgroundBand.h"
#include "app/views/game/GameTags.h"
#include "engine/ui/Layer.h"

namespace engine {
class Action;
class PhysicsContact;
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
struct TrajectoryRow;

// A segment laid on the course, under its segment number.
struct TrapConfigRecord {
  double verticalDistance = 0;  // course y of the segment's start
  double angle = 90;
  double trajectoryWidth = 0;
  double initLeftTrajectoryX = 0;
  double currrMoveX = 0;
};

// The flight run. The plane stays near the bottom of the screen and only turns; every tick the
// whole world (course objects and backgrounds) is shifted against its heading. Made afresh for
// every run; it starts moving as soon as it is on the screen.
class GameLayer : public engine::Layer {
 public:
  // Timer keys. Each timer belongs to the layer and is cancelled by its key.
  static constexpr const char* scheduleMove = "scheduleMove";
  static constexpr const char* scheduleUpdateScore = "scheduleUpdateScore";
  static constexpr const char* scheduleAddData = "scheduleAddData";
  static constexpr const char* scheduleAgain = "scheduleAgain";
  static constexpr const char* scheduleGameBegin = "scheduleGameBegin";
  static constexpr const char* virtualMachine = "virtualMachine";
  static constexpr const char* scheduleSpeedup = "scheduleSpeedup";
  static constexpr const char* scheduleSpeedDown = "scheduleSpeedDown";
  static constexpr const char* scheduleAdsorb = "scheduleAdsorb";
  static constexpr const char* scheduleNoEnemy = "scheduleNoEnemy";
  static constexpr const char* schedulePopGameResult = "schedulePopGameResult";

  static constexpr const char* kScoreDigits = "Fail/num1/";
  static constexpr const char* kTurnHintPicture = "Air/battle/bg_guide.png";

  static std::shared_ptr<GameLayer> create();
  GameLayer();
  ~GameLayer() override;
  const char* className() const override { return "GameLayer"; }

  void onEnter() override;
  void onExit() override;

  // ---- Movement, distance and score ----
  void movingBackGround();
  void addFlyDistance();
  void closeAllListenersAndSchedule();
  void addPhysicsContactCheck();
  void closePhysicsContact();
  // Puts a course object on the layer; from now on it scrolls with the world until it has
  // passed below the screen.
  void addToTrapContainer(const std::shared_ptr<engine::Node>& node, int z = 0);
  float getScreenWidth() const { return screen_.width; }
  float getScreenHeight() const { return screen_.height; }

  // ---- Steering ----
  void solveDataZ(double t);
  double solveIosGravityData(double t) const;
  void flyAccordingToZValue();
  double getCurrRotationByAngle(double a);
  void stopRotateByShakeHands();
  // Arms the steering step in 0.2 s unless a steering chain is already on its way: there is
  // only ever one chain.
  void armSteeringStep();
  bool isSteeringChainRunning() const;
  void getViewNewLabel();
  void showTurnLabel(float rotation);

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

  // ---- Between the run's parts, so that none of them reaches into another ----
  void startBounce(int wallTag);
  void cancelBounce();
  void destroyPlane();
  bool isPlaneDestroyed() const;
  void enterCountTrajectory(int segment);
  void finishInterruptedDash();
  void holdSpeedForBounce();
  void resumeSpeedAfterBounce();
  void dropBoostTimers();
  void finishInterruptedCountdown();
  void updateSpeedUpLabel();
  void setSpeedLevel(int level);
  void stopAdSorbFunction();
  void countStar();
  void adsorbAllCoinAction(engine::Vec2 position);
  // The little star that flies from the plane's nose to the counter.
  void showCollectedStar();
  void addPropToBarPosition(int propType, engine::Vec2 position);
  const TrajectoryRow& rowOfSegment(int segment) const;

  // The first live course object with this tag, or nullptr.
  std::shared_ptr<engine::Node> getTrapContainerContainTagNode(int tag) const;

  // ---- Plane and its flame ----
  void addSpeedEffect();
  void removeSpeedEffect();

  // ---- The run's state ----
  double updateSpeed = 1.0 / 60;
  int currAirplaneItemId = 1;
  double turn = 0.9;
  double baseMoveSpeed = 0;
  std::array<double, 5> speedTotalProcess{1, 1, 1, 1, 1};
  int currSpeedProcess = 1;
  double currMoveSpeed = 0;
  bool autoSpeedUpProcessing = true;
  double currSpeedTime = 0;
  double pixelToMeter = 0.01;
  double currFlyCount = 0;
  double currFlyScore = 0;
  double currMoveX = 0;
  bool refectFlying = false;
  double reflectFlyXSpeed = 0;
  double reflectFlyYSpeed = 0;
  bool isNoEnemy = false;
  std::vector<std::weak_ptr<engine::Node>> trapContainer;

  // Course.
  std::map<int, TrajectoryInfo> TrajectoryConfig;
  int currTrajectoryNum = 1;
  double TrajectoryDistance = 0;
  double preTrajectoryDistance = 0;
  double leftX = 0;
  double baseY = 12;
  std::map<int, TrapConfigRecord> TotalTrapConfigContanier;
  int randomTrapNum = 0;
  int currCheckLineNum = 1;
  int currStarNum = 0;
  double prePlayGoldMusicTime = 0;

  // Tag counters (the course keeps those of the objects only it lays).
  int adsorbTag = GameTags::kMagnetField;
  int flyAirtag = GameTags::kFirstMeteor;
  int speedUpTag = GameTags::kSpeedUpBase;
  int showAdsorbTag = GameTags::kMagnetBase;
  int showNoEnemyTag = GameTags::kShieldBase;
  int propNum = 1;

  // Steering.
  std::vector<double> intetiaContainer;
  double maxRotation = 50;
  double currMoveRotation = 0;
  double preRotation = 0;
  int turnLabelNum = 2;
  std::weak_ptr<engine::Sprite> turnLabel;

  // Pictures and views.
  std::string currMainBg, currBehindBg, currDistanceBg;
  std::weak_ptr<GameAirPlane> airPlane;
  std::weak_ptr<engine::Sprite> speedEffect;
  std::weak_ptr<CommonActionLabel> scoreLabel;
  std::weak_ptr<engine::Sprite> initBg;
  std::unique_ptr<GameBackgroundBand> baseBand, distanceBand, clearBand;
  float distanceMoveFactor = 1.0f / 3;

  // The run's parts: course, contacts, speed, stars and pickups, gift dash. Each is the layer's own.
  std::unique_ptr<GameCourse> course;
  std::unique_ptr<GameContacts> contacts;
  std::unique_ptr<GameBounce> bounce;
  std::unique_ptr<GameDeath> death;
  std::unique_ptr<GameSpeed> speed;
  std::unique_ptr<GameStars> stars;
  std::unique_ptr<GameMagnet> magnet;
  std::unique_ptr<GameShield> shield;
  std::unique_ptr<GamePropPickups> propPickups;
  std::unique_ptr<GameGiftDash> giftDash;

 private:
  void init();
  void initMainFactors();
  void createScoreLabel();
  void initMainScene();
  void createAirPlane();
  void createRunParts();
  void addAccelerometerListener();
  engine::Vec2 getMeteorShift(float dx, float dy) const;
  void moveTrapContainer(float dx, float dy);
  bool onContactBegin(engine::PhysicsContact& contact);
  template <class Fn>
  void scheduleOnLayer(const char* key, float interval, int times, float delay, Fn fn);

  engine::Size screen_;
  int contactListener = 0;
  std::weak_ptr<engine::Action> steeringTurn_;
};
