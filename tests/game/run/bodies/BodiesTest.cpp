/*
 * Checks the outlines that hits in a run are judged by, for planes, free traps, spikes and walls.
 * Objects are built by their create functions and, where a body matters, placed in the fixture's
 * scene; outline points are carried into world space and compared with the body, or a probe is set
 * at a point to see whether it touches. Points are mostly given from the centre of the picture,
 * and worldOf turns them into places in the world. Walls are checked by their stacked pictures
 * alone.
 */
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "RunBodiesFixture.h"
#include "app/views/game/GameAirPlane.h"
#include "app/views/game/GameAttachTrap.h"
#include "app/views/game/GameTags.h"
#include "app/views/game/GameTrajectory.h"
#include "app/views/game/GameTrap.h"

using engine::Vec2;

namespace {

// A point given around the centre of a sprite's content box, in world space.
Vec2 worldOf(const engine::Node& carrier, Vec2 fromCentre) {
  // Node space starts at the lower left corner of the content box, so half the size is added to a
  // point measured from the centre. The node then applies its own position, rotation, scale and
  // anchor.
  engine::Size s = carrier.getContentSize();
  return carrier.convertToWorldSpace({s.width / 2 + fromCentre.x, s.height / 2 + fromCentre.y});
}

// A hull may list its corners in another order than the source points, so both lists are put in
// order by x, then y, before they are compared pair by pair.
std::vector<Vec2> sorted(std::vector<Vec2> pts) {
  std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  return pts;
}

TEST_F(RunBodiesTest, PlaneBodyIsTheHullOfItsTypesPointsAndTurnsWithThePlane) {
  // Every listed point of these types is a corner of the hull (kite, six-point, triangle, five-point).
  for (int type : {1, 2, 3, 8}) {
    SCOPED_TRACE("plane type " + std::to_string(type));
    auto plane = GameAirPlane::create(type);
    // An anchor off the centre together with a turn makes a body that ignores either of them miss
    // the expected points.
    plane->setAnchorPoint({0.5f, 0.833f});
    plane->setPosition(375, 400);
    plane->setRotation(30);
    place(plane);
    const auto& sprite = plane->getAirPlaneSprite();
    ASSERT_EQ(sprite->getTag(), GameTags::kAirPlane);
    engine::Size size = sprite->getContentSize();
    EXPECT_EQ(plane->getContentSize(), size);

    auto body = sprite->getPhysicsBody();
    ASSERT_TRUE(body);
    EXPECT_EQ(body->getCategoryBitmask(), 1u);
    EXPECT_EQ(body->getContactTestBitmask(), 1u);
    EXPECT_EQ(body->getCollisionBitmask(), 1u);
    std::vector<Vec2> expected;
    for (Vec2 p : GameAirPlane::bodyPoints(type, size)) expected.push_back(worldOf(*sprite, p));
    auto actual = sorted(body->worldPoints());
    expected = sorted(expected);
    // A hull drops points that lie inside it; stopping on a different count also keeps the loop
    // below within both lists.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
      EXPECT_NEAR(actual[i].x, expected[i].x, 0.01f);
      EXPECT_NEAR(actual[i].y, expected[i].y, 0.01f);
    }

    const float halfW = size.width / 2, halfH = size.height / 2;
    // Twelve units below the top centre lies inside all four outlines, just under the nose.
    EXPECT_TRUE(probeTouches(worldOf(*sprite, {0, halfH - 12}), sprite.get()));
    // The picture's corner is outside every plane's outline.
    EXPECT_FALSE(probeTouches(worldOf(*sprite, {halfW - 3, halfH - 3}), sprite.get()));
    // Takes the old body away, so the next type's probes meet only the new plane.
    plane->removeFromParent();
  }
}

// Types count from 1 and the rows from 0, hence type - 1. Here the order of the points counts too,
// since the lists are compared as they are. The outlines depend only on the type and the size, so
// no scene is needed.
TEST(PlaneBodyOutline, EveryTypesPointsOnA240By300Picture) {
  // Written out by hand (w/2 = 120, h/2 = 150): the outlines are what the player's hits are judged by.
  const std::vector<std::vector<Vec2>> expected = {
      {{0, 150}, {0, -150}, {-120, 18}, {120, 18}},
      {{0, 142}, {-100, -10}, {-110, -50}, {0, -142}, {110, -50}, {100, -10}},
      {{0, 150}, {120, -150}, {-120, -150}},
      {{0, 150}, {115, -32}, {0, -150}, {-115, -32}},
      {{0, 150}, {120, -150}, {-120, -150}},
      {{0, 150}, {0, -150}, {-120, 14}, {120, 14}},
      {{0, 150}, {0, -150}, {-115, -63}, {115, -63}},
      {{-42, 145}, {42, 145}, {113, 0}, {0, -150}, {-113, 0}},
      {{0, 145}, {-115, -60}, {115, -60}},
      {{0, 150}, {0, -150}, {-120, -48}, {120, -48}},
      {{0, 150}, {0, -150}, {-105, -68}, {105, -68}},
  };
  for (int type = 1; type <= 11; ++type) {
    SCOPED_TRACE("plane type " + std::to_string(type));
    EXPECT_EQ(GameAirPlane::bodyPoints(type, {240, 300}), expected[type - 1]);
  }
}

// Types 8 to 11 have a looping effect with its own scale, opacity and anchor; 216.75 is 85 % of
// 255. Type 7 is a valid plane but returns null for the effect, while types 0 and 12 lie outside
// the list and already throw on creation.
TEST_F(RunBodiesTest, OnlyTopPlanesLoopTheirEffect) {
  struct Case {
    int type;
    float scale;
    float opacity;
    Vec2 anchor;
  };
  const Case cases[] = {
      {8, 3, 255, {0.5f, 0.5f}},
      {9, 3, 255, {0.5f, 0.5f}},
      {10, 3, 216.75f, {0.5f, 0.5f}},
      {11, 2, 255, {0.5f, 0.65f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("plane type " + std::to_string(c.type));
    auto plane = GameAirPlane::create(c.type);
    place(plane);
    auto effect = plane->addLoopEffect();
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->getScale(), c.scale);
    EXPECT_FLOAT_EQ(effect->getOpacity(), c.opacity);
    EXPECT_EQ(effect->getAnchorPoint(), c.anchor);
    EXPECT_EQ(effect->getContentSize(), plane->getContentSize());
    // Half a second in, the picture must still come from the type's own frame set and an action
    // must still run, so an effect that stopped early or showed another plane's frames would fail.
    h.advance(0.5);
    const std::string prefix =
        "Air/air_effect/effect_" + std::to_string(c.type) + "/effect_" + std::to_string(c.type) + "_";
    EXPECT_EQ(effect->getPath().rfind(prefix, 0), 0u) << effect->getPath();
    EXPECT_GT(effect->getNumberOfRunningActions(), 0u);
    plane->removeFromParent();
  }
  EXPECT_EQ(GameAirPlane::create(7)->addLoopEffect(), nullptr);
  EXPECT_THROW(GameAirPlane::create(12), std::out_of_range);
  EXPECT_THROW(GameAirPlane::create(0), std::out_of_range);
}

// The free trap factory makes the dart and the rocks. Ids of tracks, stars, spikes and rockets,
// and the unknown 99, throw instead of giving back a trap without a fitting body.
TEST_F(RunBodiesTest, FreeTrapsHaveTheirBodiesAndTheDartSpins) {
  using Trap = GameConfig::trapProperty;
  auto dart = GameTrap::create(Trap::kTrapPropertyDart);
  auto boxRock = GameTrap::create(Trap::kTrapAeroliteOne);
  auto roundRock = GameTrap::create(Trap::kTrapAeroliteTwo);
  // All three share one place, which is harmless because the probe later asks about the dart's
  // sprite by pointer.
  for (auto& t : {dart, boxRock, roundRock}) {
    t->setPosition(300, 600);
    place(t);
    EXPECT_EQ(t->getContentSize(), t->getTrapSprite()->getContentSize());
    EXPECT_EQ(t->getTag(), -1);
    EXPECT_EQ(t->getTrapSprite()->getTag(), -1);
  }
  auto dartSize = dart->getTrapSprite()->getContentSize();
  EXPECT_EQ(dart->getTrapSprite()->getPhysicsBody()->shape(), engine::PhysicsBody::Shape::Circle);
  EXPECT_FLOAT_EQ(dart->getTrapSprite()->getPhysicsBody()->worldRadius(), dartSize.width / 2);
  auto rock = roundRock->getTrapSprite()->getContentSize();
  // The longer side sets the radius, so the circle reaches the picture's edge along that side even
  // if the picture is not square.
  EXPECT_FLOAT_EQ(roundRock->getTrapSprite()->getPhysicsBody()->worldRadius(), std::max(rock.width, rock.height) / 2);
  EXPECT_EQ(boxRock->getTrapSprite()->getPhysicsBody()->shape(), engine::PhysicsBody::Shape::Box);

  // Half a turn in 0.15 s, and its round body is the same at any angle.
  h.step(9);
  // Nine frames at 60 Hz are 0.15 s. The remainder by 360 allows for a rotation that has been
  // counted on past a full turn.
  EXPECT_NEAR(std::fmod(dart->getTrapSprite()->getRotation(), 360.0f), 180, 1);
  // Two units inside the dart's edge, on an axis that has turned with it; a round body covers this
  // point at whatever angle the sprite has.
  EXPECT_TRUE(probeTouches(worldOf(*dart->getTrapSprite(), {dartSize.width / 2 - 2, 0}), dart->getTrapSprite().get()));

  for (int id : {Trap::kTrapTrack, Trap::kTrapFlyStar, Trap::kSpineLeft, Trap::kRocketLeft, 99})
    EXPECT_THROW(GameTrap::create(id), std::invalid_argument) << id;
}

// The left spike points right and the right one points left, so the tip's x changes sign. The
// probe in the corner beside the tip is what rules out a plain box, which would be touched there
// as well.
TEST_F(RunBodiesTest, SpikesPointIntoTheChannel) {
  using Trap = GameConfig::trapProperty;
  struct Case {
    int id;
    Vec2 tip;
    Vec2 emptyCorner;
  };
  // Sizes are filled in from the picture below; points are fractions of the half sizes.
  const Case cases[] = {
      {Trap::kSpineLeft, {0.9f, 0}, {0.9f, 0.9f}},
      {Trap::kSpineRight, {-0.9f, 0}, {-0.9f, 0.9f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("spike " + std::to_string(c.id));
    auto spike = GameAttachTrap::create(c.id);
    spike->setPosition(300, 600);
    place(spike);
    const auto& sprite = spike->getTrapSprite();
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(spike->getContentSize(), sprite->getContentSize());
    // The table's fractions are multiplied by these half sizes, so 0.9 means nine tenths of the
    // way from the centre to the edge.
    float hw = sprite->getContentSize().width / 2, hh = sprite->getContentSize().height / 2;
    EXPECT_TRUE(probeTouches(worldOf(*sprite, {c.tip.x * hw, c.tip.y * hh}), sprite.get()));
    EXPECT_FALSE(probeTouches(worldOf(*sprite, {c.emptyCorner.x * hw, c.emptyCorner.y * hh}), sprite.get()));
    spike->removeFromParent();
  }
  EXPECT_THROW(GameAttachTrap::create(GameConfig::trapProperty::kRocketLeft), std::invalid_argument);
}

// Only whole stones are laid: 10.5 stone heights give 10, one unit less than a stone gives none.
// The wall itself keeps the full length asked for, so a gap can remain at the top, and a negative
// length counts as zero.
TEST_F(RunBodiesTest, WallStacksWholeStonesFromTheBottom) {
  const float stone = engine::Sprite::create("Air/obstacle/bg_stone1.png")->getContentSize().height;
  // A height of zero would make the table's lengths collapse into the same few cases and prove
  // little.
  ASSERT_GT(stone, 0);
  struct Case {
    float length;
    std::size_t stones;
  };
  const Case cases[] = {
      {10 * stone + stone / 2, 10}, {stone, 1}, {stone - 1, 0}, {0, 0}, {-5, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("length " + std::to_string(c.length));
    auto wall = GameTrajectory::create(c.length);
    EXPECT_EQ(wall->getContentSize(), engine::Size(70, std::max(c.length, 0.0f)));
    const auto& inner = wall->getTrajectorySquareSprite();
    EXPECT_EQ(inner->getName(), "TrajectorySquareSprite");
    EXPECT_EQ(inner->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_EQ(inner->getPosition(), Vec2(35, 0));
    ASSERT_EQ(wall->getStoneCount(), c.stones);
    // Running top of the stones laid so far. Adding up the pictures' own heights shows that the
    // stones touch without gap or overlap, even if the pictures differ in height.
    float bottom = 0;
    for (const auto& node : inner->getChildren()) {
      auto s = std::dynamic_pointer_cast<engine::Sprite>(node);
      ASSERT_TRUE(s);
      float sh = s->getContentSize().height;
      EXPECT_FLOAT_EQ(s->getPositionX(), 35);
      EXPECT_FLOAT_EQ(s->getPositionY(), bottom + sh / 2);
      // The picture number k also sets the turn: k x 15 degrees.
      int k = static_cast<int>(s->getRotation() / 15);
      // Turning k back into degrees catches a rotation that is not a multiple of 15, which the
      // cast would have cut off unseen.
      EXPECT_EQ(s->getRotation(), k * 15.0f);
      EXPECT_EQ(s->getPath(), "Air/obstacle/bg_stone" + std::to_string(k) + ".png");
      bottom += sh;
    }
  }
}

}  // namespace
