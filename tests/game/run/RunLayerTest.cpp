/*
 * Drives a booted run layer and checks its movement, its course objects, its ghost planes and what
 * a destruction or a scene change leaves behind. Many tests call the movement tick by hand through
 * oneTick or movingBackGround, so that exactly one step is measured; others let the harness run
 * whole frames with the layer's own timers. The world moves while the plane keeps its place on
 * screen, so flight shows as objects shifting down and sideways.
 */
#include <algorithm>
#include <cmath>

#include "RunFixture.h"
#include "app/core/GameConfig.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "app/views/common/CommonActionLabel.h"
#include "app/views/game/GameBounce.h"
#include "app/views/game/GameDeath.h"
#include "app/views/game/GameTags.h"
#include "engine/ui/Sprite.h"

namespace {
constexpr double kPlaneOneTick = 720 * 120 / 60.0 / 100;  // 14.4 units

class RunLayerTest : public RunFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(layer()) << "entering the run scene shows a run layer"; }

  struct Delta {
    double distance, score, moveX;
  };
  // Calls the tick directly instead of stepping a frame, so no timer, steering step or second tick
  // mixes into the differences.
  Delta oneTick() {
    auto l = layer();
    Delta before{l->state().flyCount, l->state().flyScore, l->state().moveX};
    l->movingBackGround();
    return {l->state().flyCount - before.distance, l->state().flyScore - before.score, l->state().moveX - before.moveX};
  }
  void setLevel(int level) { RunTestView(*layer()).speed().setLevel(level); }
  // The ghost planes on screen: the translucent pictures among the far band's tiles.
  std::vector<std::shared_ptr<engine::Node>> ghosts() const {
    std::vector<std::shared_ptr<engine::Node>> found;
    for (auto& child : layer()->getChildren())
      if (child->getLocalZOrder() == -2 && child->getOpacity() == 60) found.push_back(child);
    return found;
  }
  // The event is sent without data, so the scene to go to is put in the model first. Four frames
  // are about 0.067 s, enough for the 0.05 s delay before a new scene comes up.
  void leaveRun() {
    appModel->getGameInfoModel()->setCurrSceneType("kSceneLogin");
    harness.director().getEventDispatcher().dispatchCustomEvent("NTF_CHANGE_SCENE");
    harness.step(4);
  }
  int countEvents(const std::string& name) const {
    auto names = harness.eventNames();
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }
  // Puts a bare node 40 wide into the world's list, where the tick scrolls and drops it like the
  // course's own objects. The default anchor is the centre, so its top edge is at.y + height / 2.
  // The caller shares ownership through the returned pointer.
  std::shared_ptr<engine::Node> courseObject(engine::Vec2 at, float height, float anchorY = 0.5f, int tag = -1) {
    auto node = engine::Node::create();
    node->setContentSize({40, height});
    node->setAnchorPoint({0.5f, anchorY});
    node->setPosition(at);
    node->setTag(tag);
    layer()->world().add(node);
    return node;
  }
};

// The plane stands at the middle of the 750 wide screen, 0.26 x 1334 = 346.84 units up.
TEST_F(RunLayerTest, PlaneOneClimbsAtItsBaseSpeed) {
  auto l = layer();
  EXPECT_DOUBLE_EQ(l->state().baseMoveSpeed, kPlaneOneTick);
  EXPECT_EQ(l->state().multipliers, (std::array<double, 5>{1, 1.2, 1.5, 1.7, 2.0}));
  EXPECT_FLOAT_EQ(plane()->getPositionX(), 375);
  EXPECT_FLOAT_EQ(plane()->getPositionY(), 0.26f * 1334);
  EXPECT_EQ(plane()->getLocalZOrder(), 1);
}

// Distance is in metres, a hundredth of a unit. Level 2 multiplies distance by 1.2 and score by
// 1.2 twice: 0.144 x 1.2 = 0.1728, and again x 1.2 = 0.20736. A heading of 50 degrees splits the
// 14.4 units into about 9.26 of climb and 11.03 sideways, and the world shifts left when the plane
// turns right.
TEST_F(RunLayerTest, DistanceAndScorePerTick) {
  struct Case {
    int level;
    float rotation;
    double distance, score, moveX;
  } cases[] = {
      {1, 0, 0.144, 0.144, 0},
      {2, 0, 0.1728, 0.20736, 0},
      {1, 50, 0.144 * std::cos(50 * M_PI / 180), 0.144 * std::cos(50 * M_PI / 180), -14.4 * std::sin(50 * M_PI / 180)},
      {1, -50, 0.144 * std::cos(50 * M_PI / 180), 0.144 * std::cos(50 * M_PI / 180), 14.4 * std::sin(50 * M_PI / 180)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << ", rotation " << c.rotation);
    setLevel(c.level);
    plane()->setRotation(c.rotation);
    auto d = oneTick();
    EXPECT_NEAR(d.distance, c.distance, 1e-5);
    EXPECT_NEAR(d.score, c.score, 1e-5);
    EXPECT_NEAR(d.moveX, c.moveX, 1e-4);
  }
}

TEST_F(RunLayerTest, BounceTickMovesNothingVerticallyButCountsBoostTime) {
  auto l = layer();
  // Boost time counts above level one, so level 1 would leave the last check nothing to see.
  setLevel(2);
  // Segment 1's walls moved right, so that its left wall is near the plane.
  for (int tag : {-99999, -99998}) {
    auto wall = l->world().find(tag);
    wall->setPositionX(wall->getPositionX() + 500);
  }
  RunTestView(*l).bounce().start(-99999);
  ASSERT_TRUE(l->state().bouncing);
  const double shift = l->state().bounceXSpeed;
  // With a zero shift the sideways checks below would pass without proving anything.
  ASSERT_NE(shift, 0);
  auto object = courseObject({300, 600}, 50);
  const double speedTime = l->state().timeAboveLevelOne;
  auto d = oneTick();
  EXPECT_EQ(d.distance, 0);
  EXPECT_EQ(d.score, 0);
  EXPECT_DOUBLE_EQ(d.moveX, shift);
  EXPECT_FLOAT_EQ(object->getPositionY(), 600);
  EXPECT_FLOAT_EQ(object->getPositionX(), 300 + static_cast<float>(shift));
  EXPECT_DOUBLE_EQ(l->state().timeAboveLevelOne - speedTime, RunState::updateSpeed);
}

// At 30 degrees, 30 ticks should shift the world by 30 x 14.4 x 0.5 = 216 units to the left. The
// sideways sum is checked against that figure, then both objects against the run's own counters;
// an object moved twice in a frame, or skipped in one, would drift away from them.
TEST_F(RunLayerTest, EveryCourseObjectShiftsOncePerFrameWithTheWorld) {
  auto l = layer();
  auto a = courseObject({100, 900}, 50);
  auto b = courseObject({600, 1200}, 80);
  plane()->setRotation(30);
  const double moveX = l->state().moveX, fly = l->state().flyCount;
  harness.step(30);
  const double dx = l->state().moveX - moveX, dy = -(l->state().flyCount - fly) / RunState::pixelToMeter;
  EXPECT_NEAR(dx, 30 * -kPlaneOneTick * std::sin(30 * M_PI / 180), 0.05) << "one tick per frame";
  EXPECT_NEAR(a->getPositionX() - 100, dx, 0.01);
  EXPECT_NEAR(a->getPositionY() - 900, dy, 0.01);
  EXPECT_NEAR(b->getPositionX() - 600, dx, 0.01);
  EXPECT_NEAR(b->getPositionY() - 1200, dy, 0.01);
}

TEST_F(RunLayerTest, ObjectsGoOnceTheirTopEdgeIsBelowTheScreen) {
  // One straight tick moves everything 14.4 units down.
  auto stays = courseObject({375, 40}, 100);           // top 90 -> 75.6
  auto goes = courseObject({375, -40}, 100);           // top 10 -> -4.4
  auto topAnchored = courseObject({375, 14}, 300, 1);  // top 14 -> -0.4
  auto scaled = courseObject({375, -90}, 100);         // scaled top 10 -> -4.4
  scaled->setScaleY(2);
  auto turned = courseObject({375, -40}, 100);  // rotation is not looked at
  turned->setRotation(90);
  auto offToTheSide = courseObject({-5000, 500}, 10);  // stays until it passes below
  std::weak_ptr<engine::Node> gone = goes, topGone = topAnchored, turnedGone = turned, scaledGone = scaled;
  // These references are dropped so that the weak pointers expire if the tick lets the nodes go.
  // The scaled node stays held on purpose, to tell leaving the list from being destroyed.
  goes.reset();
  topAnchored.reset();
  turned.reset();
  layer()->movingBackGround();
  EXPECT_TRUE(gone.expired());
  EXPECT_TRUE(topGone.expired());
  EXPECT_TRUE(turnedGone.expired());
  EXPECT_FALSE(scaled->getParent()) << "top edge counts the y scale";
  EXPECT_TRUE(stays->getParent());
  EXPECT_TRUE(offToTheSide->getParent());
  // Compares locked pointers. An expired entry would equal any other expired pointer, so the nodes
  // asked about must still be held by the test.
  auto listed = [&](const std::weak_ptr<engine::Node>& node) {
    return std::any_of(layer()->world().objects().begin(), layer()->world().objects().end(),
                       [&](const std::weak_ptr<engine::Node>& w) { return w.lock() == node.lock(); });
  };
  EXPECT_TRUE(listed(stays));
  EXPECT_TRUE(listed(offToTheSide));
  EXPECT_FALSE(listed(scaledGone)) << "a dropped object leaves the list even while someone holds it";
}

// From 750 the meteor moves 15 units left to 735. The extra fall is drawn from a range, so only
// its bounds are checked: about 4.45 to 8.89 units in one tick, on top of the normal scroll.
TEST_F(RunLayerTest, MeteorsCrossOnTheirOwnPath) {
  auto meteor = courseObject({750, 1600}, 60, 0.5f, GameTags::kFirstMeteor);
  layer()->movingBackGround();
  // Scrolls 14.4 down, crosses 1.2 widths a second to the left and falls 20 to 40 % of the
  // height a second besides.
  EXPECT_FLOAT_EQ(meteor->getPositionX(), 750 - 1.2f * 750 / 60);
  const float fall = 1600 - 14.4f - meteor->getPositionY();
  EXPECT_GE(fall, 1334 * 0.2f / 60 - 0.01f);
  EXPECT_LE(fall, 1334 * 0.4f / 60 + 0.01f);
}

TEST_F(RunLayerTest, ScoreLabelShowsWholePointsOnly) {
  // The movement tick would add to the score before the label is read.
  layer()->unschedule(GameLayer::scheduleMove);
  RunTestView(*layer()).state().flyScore = 12.99;
  harness.step(1);
  auto label = layer()->scoreLabel();
  ASSERT_TRUE(label);
  EXPECT_EQ(label->getValue(), 12);
}

// By the end seven more ghosts have come on top of at least one, so without removal there would be
// eight or more.
TEST_F(RunLayerTest, GhostPlanesArriveEveryTwoSecondsAndLeave) {
  auto countGhosts = [&] { return static_cast<int>(ghosts().size()); };
  const int atStart = countGhosts();
  EXPECT_GE(atStart, 1);
  harness.advance(2.0);
  EXPECT_EQ(countGhosts(), atStart + 1);
  harness.advance(12.0);
  EXPECT_LE(countGhosts(), 5) << "each ghost is removed at the end of its flight";
}

// The place on a straight segment is random, hence fifty draws with both sides taking turns. On a
// leaning segment it is fixed at one edge, depending on the side.
TEST_F(RunLayerTest, GhostsOfAStraightSegmentStartInTheMiddleThird) {
  auto l = layer();
  for (int i = 0; i < 50; ++i) {
    const float x = l->getCurrInitPositionX(i % 2 ? 1 : -1, 90);
    EXPECT_GE(x, 250);
    EXPECT_LE(x, 500);
  }
  EXPECT_FLOAT_EQ(l->getCurrInitPositionX(1, 60), 0);
  EXPECT_FLOAT_EQ(l->getCurrInitPositionX(-1, 60), 750);
}

TEST_F(RunLayerTest, ARelivedRunShowsNoNewGhostPlanes) {
  auto l = layer();
  RunTestView(*l).death().destroy();
  harness.advance(1.1);
  l->reliverFormGame();
  const auto before = ghosts();  // held, so no new ghost can take an old one's place
  // Six seconds would bring three arrivals if the ghost timer had come back with the relive.
  harness.advance(6.0);
  for (auto& ghost : ghosts())
    EXPECT_NE(std::find(before.begin(), before.end(), ghost), before.end()) << "a ghost appeared after the relive";
  EXPECT_FALSE(l->isScheduled(GameLayer::virtualMachine));
}

// The score is not reset by a relive, and each destruction adds the whole score so far to the
// total. If the ten frames added 1.44, the second life would end at 41.44 and the total would grow
// by 40 + 41 = 81.
TEST_F(RunLayerTest, ASecondLifeCarriesOnTheScoreAndReportsBothLives) {
  auto l = layer();
  auto& model = *appModel->getGameInfoModel();
  const int totalBefore = model.getTotalGameScore();
  RunTestView(*l).state().flyScore = 40;
  RunTestView(*l).death().destroy();
  harness.advance(1.1);
  l->reliverFormGame();
  harness.step(10);
  const double second = l->state().flyScore;
  EXPECT_GT(second, 40) << "the score goes on from the destruction";
  RunTestView(*l).death().destroy();
  EXPECT_DOUBLE_EQ(model.getCurrGameScore(), second);
  EXPECT_EQ(model.getTotalGameScore(), totalBefore + 40 + static_cast<int>(second))
      << "the first life's score is in the total twice";
}

TEST_F(RunLayerTest, LeavingDuringThePauseAfterADestructionSendsNoEndEvent) {
  RunTestView(*layer()).death().destroy();
  // Still inside the pause after the destruction; the further second after leaving runs past the
  // moment when the end events would have been sent.
  harness.advance(0.5);
  leaveRun();
  harness.advance(1.0);
  EXPECT_EQ(countEvents("NTF_OPEN_GAME_RELIVER_LAYER"), 0);
  EXPECT_EQ(countEvents("NTF_WATCH_INTERSTITIALAD"), 0);
}

TEST_F(RunLayerTest, LeavingTheSceneStopsTheRun) {
  auto l = layer();
  std::weak_ptr<GameLayer> weak = l;
  appModel->getGameInfoModel()->setIsLineReward(true);
  appModel->getGameInfoModel()->addPropToCurrSaved(GameConfig::propType::kPropAdsorb);
  EXPECT_TRUE(l->isScheduled(GameLayer::scheduleMove));
  // The local pointer would keep the layer alive and hide whether leaving the scene frees it.
  l.reset();
  leaveRun();
  EXPECT_TRUE(weak.expired()) << "the run layer goes with its scene";
  EXPECT_FALSE(appModel->getGameInfoModel()->getIsLineReward());
  EXPECT_TRUE(appModel->getGameInfoModel()->getCurrSavedPropType().empty());
}

// Lower z orders are drawn first. The still picture lies at the bottom, then the base and distance
// bands; the plane at 1 comes above them, and the clear band at 2 passes in front of the plane.
TEST_F(RunLayerTest, DrawingOrderOfTheBackgrounds) {
  auto l = layer();
  auto still = l->initBg();
  ASSERT_TRUE(still);
  EXPECT_EQ(still->getLocalZOrder(), -10);
  EXPECT_EQ(l->baseBand().getTile(GameBackgroundBand::kMid, GameBackgroundBand::kDown)->getLocalZOrder(), -3);
  EXPECT_EQ(l->distanceBand().getTile(GameBackgroundBand::kMid, GameBackgroundBand::kDown)->getLocalZOrder(), -2);
  EXPECT_EQ(l->clearBand().getTile(GameBackgroundBand::kMid, GameBackgroundBand::kDown)->getLocalZOrder(), 2);
  EXPECT_EQ(l->baseBand().getTile(GameBackgroundBand::kMid, GameBackgroundBand::kDown)->getPath(), l->getSwitchBgRes());
  EXPECT_EQ(l->clearBand().getTile(GameBackgroundBand::kMid, GameBackgroundBand::kDown)->getPath(), l->getClearBgRes());
}
}  // namespace
