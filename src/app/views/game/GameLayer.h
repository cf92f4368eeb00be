#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/core/AppUtil.h"
#include "app/views/game/GameBackgroundBand.h"
#include "app/views/game/GameTags.h"
#include "app/views/game/TrapConfigRecord.h"
#include "engine/ui/Layer.h"

namespace engine {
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
class GameSteering;
class RunRecorder;
struct TrajectoryRow;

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
  static constexpr const char* scheduleRecord = "scheduleRecord";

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

  // ---- Steering (GameSteering) ----
  void stopRotateByShakeHands();
  void armSteeringStep();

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

  // ---- The run's state, each piece read from the part that owns it ----
  // One movement tick, in seconds, and the metres of a screen unit.
  static constexpr double updateSpeed = 1.0 / 60;
  static constexpr double pixelToMeter = 0.01;
  // The magnet field node's tag.
  static constexpr int adsorbTag = GameTags::kMagnetField;

  std::shared_ptr<GameAirPlane> airPlane() const { return airPlane_.lock(); }
  int currAirplaneItemId() const { return currAirplaneItemId_; }
  double currFlyCount() const { return currFlyCount_; }
  // Puts the run at a distance flown, as if it had got there (for tests of what lies ahead).
  void setCurrFlyCount(double metres) { currFlyCount_ = metres; }
  double currFlyScore() const { return currFlyScore_; }
  // The run's score so far; the run controller's tests start from a score of their own.
  void setCurrFlyScore(double score) { currFlyScore_ = score; }
  double currMoveX() const { return currMoveX_; }
  void setScoreVisible(bool visible);

  // Speed (GameSpeed).
  int currSpeedProcess() const;
  double currMoveSpeed() const;
  double baseMoveSpeed() const;
  const std::array<double, 5>& speedTotalProcess() const;
  bool autoSpeedUpProcessing() const;
  double currSpeedTime() const;
  void runDashAt(double baseShare);

  // Bounce (GameBounce) and the protection shared by the bounce and the shield.
  bool refectFlying() const;
  double reflectFlyXSpeed() const;
  bool isNoEnemy() const { return isNoEnemy_; }
  void setNoEnemy(bool on) { isNoEnemy_ = on; }

  // Stars (GameStars).
  int currStarNum() const;

  // The segment the plane flies in: a check line passed makes it the next one.
  int currCheckLineNum() const { return currCheckLineNum_; }
  void setCurrCheckLineNum(int segment) { currCheckLineNum_ = segment; }

  // Pictures and views.
  const GameBackgroundBand& baseBand() const { return *baseBand_; }
  const GameBackgroundBand& distanceBand() const { return *distanceBand_; }
  const GameBackgroundBand& clearBand() const { return *clearBand_; }
  std::shared_ptr<engine::Sprite> initBg() const { return initBg_.lock(); }
  std::shared_ptr<CommonActionLabel> scoreLabel() const { return scoreLabel_.lock(); }
  const std::vector<std::weak_ptr<engine::Node>>& trapContainer() const { return trapContainer_; }

  // Course (GameCourse).
  int currTrajectoryNum() const;
  const std::map<int, TrapConfigRecord>& TotalTrapConfigContanier() const;
  const TrapConfigRecord* laidSegment(int segment) const;

  // The run's parts: course, contacts, speed, stars and pickups, gift dash, steering. Each is the layer's own.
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
  std::unique_ptr<GameSteering> steering;
  // Writes down what steers the run, for its replay and the server's check.
  std::unique_ptr<RunRecorder> recorder;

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

  int currAirplaneItemId_ = 1;
  double currFlyCount_ = 0;
  double currFlyScore_ = 0;
  double currMoveX_ = 0;
  bool isNoEnemy_ = false;
  int currCheckLineNum_ = 1;
  std::vector<std::weak_ptr<engine::Node>> trapContainer_;

  static constexpr float distanceMoveFactor = 1.0f / 3;  // the far band scrolls at a third
  std::string currMainBg, currBehindBg, currDistanceBg;
  std::unique_ptr<GameBackgroundBand> baseBand_, distanceBand_, clearBand_;
  std::weak_ptr<GameAirPlane> airPlane_;
  std::weak_ptr<CommonActionLabel> scoreLabel_;
  std::weak_ptr<engine::Sprite> initBg_;
};
