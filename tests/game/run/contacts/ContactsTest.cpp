/*
 * Brings the plane or the magnet's field into touch with one course object at a time (wall,
 * connector, trap, star, pickup or check line) and checks what the run does next: bounce,
 * destruction, relive, count or nothing. The outcome hangs on state shared through the layer,
 * above all noEnemy, so the tests set that flag themselves before a trap touch. Delayed results,
 * such as the relive offer or the end of a bounce, are reached by advancing the harness. Loops
 * whose passes would spoil one another restart the scene and fetch the layer again.
 */
#include <cmath>
#include <functional>

#include "../course/RunPartsFixture.h"
#include "app/core/DUVideo.h"
#include "app/core/GameConfig.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "app/views/game/GameAttachTrap.h"
#include "app/views/game/GameBounce.h"
#include "app/views/game/GameDeath.h"
#include "app/views/game/GameMagnet.h"
#include "app/views/game/GameMoneyList.h"
#include "app/views/game/GameRocketTrap.h"
#include "app/views/game/GameSpeed.h"
#include "app/views/game/GameStars.h"
#include "app/views/game/GameSteering.h"
#include "app/views/game/GameTags.h"
#include "app/views/game/GameTrap.h"
#include "engine/ui/SkeletonAnimation.h"
#include "engine/ui/Sprite.h"

namespace {
using Trap = GameConfig::trapProperty;
// Tag of segment 1's left wall; its right wall has the next tag up, which is why the tests pair
// this value with + 1.
constexpr int kLeftWallOne = -99999;

class ContactsTest : public RunPartsFixture {
 protected:
  // A trap of each kind, as it carries its body.
  std::shared_ptr<engine::Node> keep;
  // Puts a new trap into the run and returns the node to touch, which for the traps created here
  // is a sprite inside the trap, not the trap itself. The keep member holds just the latest
  // created trap; a meteor leaves it as it was.
  engine::Node& trapBody(const std::string& kind) {
    auto l = layer();
    if (kind == "dart" || kind == "aerolite one" || kind == "aerolite two") {
      auto trap = GameTrap::create(kind == "dart"           ? Trap::kTrapPropertyDart
                                   : kind == "aerolite one" ? Trap::kTrapAeroliteOne
                                                            : Trap::kTrapAeroliteTwo);
      l->addChild(trap);
      keep = trap;
      return *trap->getTrapSprite();
    }
    if (kind == "spike") {
      auto trap = GameAttachTrap::create(Trap::kSpineLeft);
      l->addChild(trap);
      keep = trap;
      return *trap->getTrapSprite();
    }
    // Cannon and missile are two sprites of one trap, so both kinds build the same object and
    // differ in the sprite handed back.
    if (kind == "cannon" || kind == "missile") {
      auto trap = GameRocketTrap::create(Trap::kRocketLeft);
      l->addChild(trap);
      keep = trap;
      return kind == "cannon" ? *trap->getCannonSprite() : *trap->getMissileSprite();
    }
    // Every other kind ends here, "meteor" in these tests; a misspelt kind would also give a
    // meteor. The course itself makes it, so it is looked up by the tag given out last instead of
    // being held.
    RunTestView(*l).course().generateFloorTrap(Trap::kTrapFlyStar, 50, 90);
    return *l->world().find(RunTestView(*l).course().lastMeteorTag());
  }
  std::shared_ptr<engine::Node> node(int tag) { return layer()->world().find(tag); }
};

TEST_F(ContactsTest, TheShieldPassesEveryTrapButNotTheWallsAndConnectors) {
  for (const char* kind : {"dart", "aerolite one", "aerolite two", "spike", "cannon", "missile", "meteor"}) {
    // Set on each pass, so that no kind depends on what the touch before it left in the flag.
    RunTestView(*layer()).state().noEnemy = true;
    ASSERT_TRUE(touchPlane(trapBody(kind)));
    EXPECT_FALSE(layer()->state().planeDestroyed) << kind;
  }
  RunTestView(*layer()).state().noEnemy = true;
  touchPlane(*node(kLeftWallOne));
  EXPECT_TRUE(layer()->state().bouncing) << "a shielded plane still bounces";
  EXPECT_FALSE(layer()->state().planeDestroyed);

  // Segment 1 has no connector. Laying segment 2 brings the one tagged -55555 into the world, so
  // the lookup below has something to find.
  RunTestView(*layer()).course().layTrajectory(2);
  // The bounce above works with this same flag, so the shield is stated again: the destruction
  // below must happen with it up.
  RunTestView(*layer()).state().noEnemy = true;
  touchPlane(*node(-55555));
  EXPECT_TRUE(layer()->state().planeDestroyed) << "connectors destroy, shield or not";
}

TEST_F(ContactsTest, AnUnshieldedPlaneIsDestroyedByEveryTrap) {
  for (const char* kind : {"dart", "aerolite one", "aerolite two", "spike", "cannon", "missile", "meteor"}) {
    // A destroyed plane stays destroyed until a relive. Without a new run for each kind, the flag
    // would still be true from the kind before and the check would prove nothing.
    harness.restart({"kSceneGame"});
    harness.step(4);
    ASSERT_TRUE(layer());
    RunTestView(*layer()).state().noEnemy = false;
    touchPlane(trapBody(kind));
    EXPECT_TRUE(layer()->state().planeDestroyed) << kind;
    EXPECT_FALSE(plane()->isVisible());
  }
}

// In a bounce the world slides sideways under the plane. Segment 1 is 1275 wide with its left wall
// at -262.5, so its middle is at 375, on the plane. Moving both walls by 500 puts the middle at
// 875, and the world must then slide 500 to the left: 500 / 120, about 4.17 units a tick for 120
// ticks, or two seconds.
TEST_F(ContactsTest, ABounceCarriesThePlaneToTheChannelsMiddle) {
  // Which wall, how far to move both walls so that the plane is just inside it, the side the
  // world slides to (the left wall throws the plane right, the right wall left), and the segment
  // the check lines last counted: the bounce goes by where the plane is, not by the count.
  struct Case {
    const char* wall;
    int tag;
    float wallShift;
    double direction;
    int countedSegment;
  } cases[] = {{"left", kLeftWallOne, 500, -1, 1},
               {"right", kLeftWallOne + 1, -500, 1, 1},
               {"left, the count far ahead", kLeftWallOne, 500, -1, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wall);
    harness.restart({"kSceneGame"});
    harness.step(4);
    flyPastCountdown();
    auto l = layer();
    // Both walls move by the same amount, so the channel keeps its width and its middle moves by
    // exactly wallShift.
    for (int tag : {kLeftWallOne, kLeftWallOne + 1}) node(tag)->setPositionX(node(tag)->getPositionX() + c.wallShift);
    RunTestView(*l).state().checkLine = c.countedSegment;
    touchPlane(*node(c.tag));
    EXPECT_TRUE(l->state().bouncing);
    EXPECT_TRUE(l->state().noEnemy);
    // The plane at 375, the channel's middle line 500 units off it.
    EXPECT_NEAR(l->state().bounceXSpeed, c.direction * 500 / 120, 1e-4);
    // Taken after the touch and before any tick, so the later checks measure the bounce alone.
    const double distance = l->state().flyCount, moveX = l->state().moveX;
    const float rotation = plane()->getRotation();
    // 15 ticks into the bounce. After the left wall direction is -1, so the turn expected is +90,
    // about 6 degrees a tick; the tolerance of 3 is half a tick's turn.
    harness.advance(0.25);
    EXPECT_NEAR(plane()->getRotation() - rotation, -90 * c.direction, 3)
        << "clockwise after the left wall, counter-clockwise after the right";
    // One second in all, so still inside the 120 ticks: the distance flown must not have moved
    // yet.
    harness.advance(0.75);
    EXPECT_DOUBLE_EQ(l->state().flyCount, distance) << "the world does not climb during a bounce";
    // Brings the total to 2.1 seconds, just past the bounce's two. From here on the checks are
    // about what the bounce leaves behind: flags down, steering running again.
    harness.advance(1.1);
    // The spin's ticks, give or take the one it starts in.
    const double tick = 500.0 / 120;
    EXPECT_NEAR(l->state().moveX - moveX, c.direction * 500, tick + 1e-3);
    EXPECT_NEAR(GameCourse::channelAt(l->world(), l->state(), plane()->getPositionY())->middle(),
                plane()->getPositionX(), tick + 0.1);
    EXPECT_FALSE(l->state().bouncing);
    EXPECT_FALSE(l->state().noEnemy);
    EXPECT_TRUE(RunTestView(*l).steering().isSteeringChainRunning());
    // Position is measured at the anchor, so anchor and height are checked together: a different
    // anchor would draw the plane elsewhere even at the right height.
    EXPECT_FLOAT_EQ(plane()->getAnchorPoint().y, 0.833f);
    EXPECT_FLOAT_EQ(plane()->getPositionY(), 0.26f * l->getScreenHeight());
  }
}

TEST_F(ContactsTest, ABounceWhereNoChannelIsFoundIsSkippedAndClearsItsFlags) {
  flyPastCountdown();
  auto l = layer();
  // Fetched before the walls are taken out, since the lookup by tag would no longer find it; the
  // pointer also keeps the node alive for the touch.
  auto wall = node(kLeftWallOne);
  for (int tag : {kLeftWallOne, kLeftWallOne + 1}) node(tag)->removeFromParent();
  touchPlane(*wall);
  EXPECT_FALSE(l->state().bouncing);
  EXPECT_FALSE(l->state().noEnemy);
  EXPECT_TRUE(RunTestView(*l).steering().isSteeringChainRunning());
  const double distance = l->state().flyCount;
  harness.step(10);
  EXPECT_GT(l->state().flyCount, distance) << "the world keeps climbing";
}

TEST_F(ContactsTest, ABounceVibratesTwoSecondsAndADestructionHalfASecondOnlyWithTheSwitchOn) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on);
    harness.restart({"kSceneGame"});
    harness.step(4);
    // Comes after the restart and before the first touch, so both vibrations of this pass see the
    // same setting.
    appModel->getGameInfoModel()->setCurrVibrateIsOn(on);
    flyPastCountdown();
    auto l = layer();
    for (int tag : {kLeftWallOne, kLeftWallOne + 1}) node(tag)->setPositionX(node(tag)->getPositionX() + 500);
    // Drops whatever was traced during the start and the countdown, so the lengths collected below
    // come from the two touches.
    harness.trace.clear();
    touchPlane(*node(kLeftWallOne));
    // Lets the two-second bounce run out. Its shield is down by then, and the destruction that
    // follows is a separate event with its own vibration.
    harness.advance(2.1);
    RunTestView(*l).state().noEnemy = false;
    touchPlane(trapBody("dart"));
    std::vector<int> lengths;
    for (auto& r : harness.traceOf("vibrate")) lengths.push_back(r["ms"].get<int>());
    const std::vector<int> expected = on ? std::vector<int>{2000, 500} : std::vector<int>{};
    EXPECT_EQ(lengths, expected);
  }
}

TEST_F(ContactsTest, TheExplosionPlaysOnceWhereThePlaneWasAndStays) {
  flyPastCountdown();
  auto l = layer();
  // Position and size are copied before the touch, because the explosion is compared with the
  // plane as it was at that moment.
  const engine::Vec2 at = plane()->getPosition();
  const engine::Size size = plane()->getContentSize();
  RunTestView(*l).state().noEnemy = false;
  touchPlane(trapBody("dart"));
  std::shared_ptr<engine::SkeletonAnimation> skeleton;
  std::shared_ptr<engine::Node> holder;
  // The skeleton sits two levels down, inside a holder that is a child of the layer. The search
  // keeps the holder too, as position, size and anchor belong to it and scale and speed to the
  // skeleton.
  for (auto& child : l->getChildren())
    for (auto& inner : child->getChildren())
      if (auto s = std::dynamic_pointer_cast<engine::SkeletonAnimation>(inner)) skeleton = s, holder = child;
  ASSERT_TRUE(skeleton) << "the explosion's skeleton is loaded";
  EXPECT_EQ(holder->getPosition(), at);
  EXPECT_EQ(holder->getContentSize().width, size.width);
  EXPECT_EQ(holder->getContentSize().height, size.height);
  EXPECT_EQ(holder->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
  EXPECT_EQ(skeleton->getPosition(), engine::Vec2(size.width / 2, 0));
  EXPECT_FLOAT_EQ(skeleton->getScale(), 0.8f);
  EXPECT_FLOAT_EQ(skeleton->getTimeScale(), 2);
  EXPECT_EQ(skeleton->getAnimationName(), "animation");
  EXPECT_FALSE(skeleton->isComplete());
  // Three seconds at time scale 2 play six seconds of animation, enough for one pass to finish.
  harness.advance(3);
  EXPECT_TRUE(skeleton->isComplete()) << "played once, not looped";
  EXPECT_EQ(skeleton->getParent(), holder.get());
  EXPECT_EQ(holder->getParent(), l.get()) << "the explosion node is not removed";
}

TEST_F(ContactsTest, TheFirstDestructionOffersAReliveAndTheSecondAnInterstitial) {
  auto l = layer();
  // Score and stars are set to known values first, so that the 12.5 and 3 read from the model
  // below can only have been handed over by the destruction.
  RunTestView(*l).state().flyScore = 12.5;
  for (int i = 0; i < 3; ++i) RunTestView(*l).stars().countStar();
  RunTestView(*l).state().noEnemy = false;
  touchPlane(trapBody("dart"));
  auto& model = *appModel->getGameInfoModel();
  EXPECT_DOUBLE_EQ(model.getCurrGameScore(), 12.5);
  EXPECT_EQ(model.getCurrGameGetCoinNum(), 3);
  EXPECT_EQ(countSounds("Music/dead_bombom.mp3"), 1);
  EXPECT_FALSE(l->isScheduled(GameLayer::scheduleMove));
  // The offer is due one second after the destruction: at 0.9 seconds there must be none, at 1.1
  // exactly one.
  harness.advance(0.9);
  EXPECT_EQ(countEvents("NTF_OPEN_GAME_RELIVER_LAYER"), 0);
  harness.advance(0.2);
  EXPECT_EQ(countEvents("NTF_OPEN_GAME_RELIVER_LAYER"), 1);

  onVideoPlayComplete(1);  // the rewarded video watched to the end
  EXPECT_FALSE(l->state().planeDestroyed);
  EXPECT_TRUE(plane()->isVisible());
  EXPECT_TRUE(l->isScheduled(GameLayer::scheduleMove));
  harness.advance(3.5);  // the relive's shield is over
  RunTestView(*l).state().noEnemy = false;
  touchPlane(trapBody("dart"));
  harness.advance(1.1);
  EXPECT_EQ(countEvents("NTF_WATCH_INTERSTITIALAD"), 1);
  // The count is still the one from the first destruction, so the second did not offer a relive as
  // well.
  EXPECT_EQ(countEvents("NTF_OPEN_GAME_RELIVER_LAYER"), 1);
}

TEST_F(ContactsTest, TheRelivedPlaneIsMirroredShieldedForThreeSecondsAndSteers) {
  flyPastCountdown();
  auto l = layer();
  RunTestView(*l).state().noEnemy = false;
  // A running steering action would go on turning the plane, so it is stopped before the angle is
  // set. The relive then has to turn 30 into -30.
  plane()->stopAllActions();
  plane()->setRotation(30);
  touchPlane(trapBody("dart"));
  harness.advance(1.1);
  l->reliverFormGame();
  EXPECT_FLOAT_EQ(plane()->getRotation(), -30);
  EXPECT_TRUE(l->state().noEnemy);
  EXPECT_TRUE(RunTestView(*l).steering().isSteeringChainRunning());
  // Held straight up so that it meets no wall while the shield runs out.
  RunTestView(*l).steering().stopRotateByShakeHands();
  plane()->stopAllActions();
  plane()->setRotation(0);
  // Brackets the shield's three seconds from the relive: still up at 2.9, down at 3.1.
  harness.advance(2.9);
  EXPECT_TRUE(l->state().noEnemy);
  harness.advance(0.2);
  EXPECT_FALSE(l->state().noEnemy);
}

TEST_F(ContactsTest, AReliveEndsWhateverTheDestructionCutShort) {
  auto l = layer();
  harness.advance(2.2);  // in the countdown, at level 3
  // Leaves two things running for the destruction to cut short, the countdown and the magnet, and
  // the relive must end both.
  l->beginAdsorbFunction();
  RunTestView(*l).state().noEnemy = false;
  touchPlane(trapBody("dart"));
  harness.advance(1.1);
  l->reliverFormGame();
  EXPECT_FALSE(l->state().countdownRunning);
  EXPECT_EQ(l->state().speedLevel, 1);
  EXPECT_DOUBLE_EQ(l->state().moveSpeed, l->state().baseMoveSpeed);
  EXPECT_FALSE(RunTestView(*l).magnet().isOn());
  // Longer than the rest of the countdown would need, so a leftover timer would have changed the
  // speed level by now.
  harness.advance(3.2);
  EXPECT_EQ(l->state().speedLevel, 1) << "the countdown does not come back";
  l->speedup(5);
  EXPECT_EQ(l->state().speedLevel, 2) << "boosts are allowed again";

  // A gift dash cut short: not by a trap, which cannot destroy a plane the run steers itself,
  // but by the step between two channels, which destroys any plane.
  appModel->getGameInfoModel()->setIsLineReward(true);
  RunTestView(*l).speed().runDashAt(2.5);
  // With the shield down, the dash is what lets the plane through the dart below.
  RunTestView(*l).state().noEnemy = false;
  touchPlane(trapBody("dart"));
  EXPECT_FALSE(l->state().planeDestroyed) << "traps pass a dashing plane";
  RunTestView(*l).course().layTrajectory(2);
  touchPlane(*node(-55555));
  ASSERT_TRUE(l->state().planeDestroyed);
  harness.advance(1.1);
  l->reliverFormGame();
  EXPECT_FALSE(appModel->getGameInfoModel()->getIsLineReward());
  EXPECT_EQ(l->state().speedLevel, 1);
  EXPECT_DOUBLE_EQ(l->state().moveSpeed, l->state().baseMoveSpeed);
}

TEST_F(ContactsTest, TwoStarsOfOneColumnTouchedInOneFrameBothCount) {
  auto l = layer();
  auto column = GameMoneyList::create(3);
  l->world().add(column);
  // A copy of the list: the column's own list shrinks with each star caught, while stars[1] here
  // still means the second star.
  auto stars = column->getStarTale();
  const int before = l->state().starNum;
  touchPlane(*stars[0]);
  touchPlane(*stars[1]);
  EXPECT_EQ(l->state().starNum, before + 2);
  ASSERT_EQ(column->getStarTale().size(), 1u);
  // Stars are tagged by their number in the column, so the one left over must be the third, not
  // merely some star.
  EXPECT_EQ(column->getStarTale()[0]->getTag(), GameTags::kStarBase + 3);
}

TEST_F(ContactsTest, TheMagnetFieldCatchesStarsAndLetsEverythingElseBe) {
  auto l = layer();
  l->beginAdsorbFunction();
  engine::PhysicsBody* field = RunTestView(*l).magnet().edgePhysicsBody.get();
  ASSERT_TRUE(field);
  // Calls the contact handler directly with the field as one of the two bodies. No physics step is
  // involved, so the objects need not overlap.
  auto touchField = [&](engine::Node& other) {
    engine::PhysicsContact contact{field, other.getPhysicsBody().get()};
    return RunTestView(*l).contacts().onContactBegin(contact);
  };

  auto column = GameMoneyList::create(2);
  l->world().add(column);
  const int stars = l->state().starNum;
  const std::size_t children = l->getChildren().size();
  EXPECT_FALSE(touchField(*column->getStarTale()[0]));
  EXPECT_EQ(l->state().starNum, stars + 1);
  EXPECT_EQ(column->getStarTale().size(), 1u);
  EXPECT_EQ(l->getChildren().size(), children + 1) << "the caught star flies to the plane";

  auto icon = engine::Sprite::create("Prop/icon_jiasu.png");
  // Speed-up pickups are tagged between 10000000 and 20000000, so to the handler this icon looks
  // like a real one, and touched by the plane it could be picked up.
  icon->setTag(10000000 + 99);
  icon->setPhysicsBody(engine::PhysicsBody::createCircle(10));
  l->world().add(icon);
  // Without a shield the dart would destroy the plane if the field's contact were treated as the
  // plane's.
  RunTestView(*l).state().noEnemy = false;
  for (engine::Node* other : {&trapBody("dart"), node(kLeftWallOne).get(), static_cast<engine::Node*>(icon.get())})
    EXPECT_FALSE(touchField(*other)) << other->getTag();
  EXPECT_FALSE(l->state().planeDestroyed);
  EXPECT_FALSE(l->state().bouncing);
  EXPECT_EQ(icon->getParent(), l.get());
  EXPECT_TRUE(appModel->getGameInfoModel()->getCurrSavedPropType().empty());
  EXPECT_EQ(l->state().starNum, stars + 1);
}

TEST_F(ContactsTest, ACheckLineCountsTheSegmentAndGoes) {
  auto l = layer();
  RunTestView(*l).course().layTrajectory(2);
  // Check lines are tagged 40000000 plus their segment's number, and that number is what the touch
  // must store. The pointer held here keeps the line alive, so its missing parent can be checked
  // afterwards.
  auto line = node(40000000 + 2);
  ASSERT_TRUE(line);
  EXPECT_FALSE(touchPlane(*line));
  EXPECT_EQ(l->state().checkLine, 2);
  EXPECT_EQ(line->getParent(), nullptr);
}

TEST_F(ContactsTest, APickupIsSavedAndFliesToTheBar) {
  auto l = layer();
  auto icon = engine::Sprite::create("Prop/icon_citie.png");
  icon->setTag(20000000 + 99);
  auto body = engine::PhysicsBody::createCircle(10);
  icon->setPhysicsBody(body);
  l->world().add(icon);
  EXPECT_FALSE(touchPlane(*icon));
  EXPECT_EQ(icon->getParent(), nullptr);
  auto saved = appModel->getGameInfoModel()->getCurrSavedPropType();
  ASSERT_FALSE(saved.empty());
  // The newest pickup goes to the end of the saved list.
  EXPECT_EQ(saved.back(), GameConfig::propType::kPropAdsorb);
}
}  // namespace
