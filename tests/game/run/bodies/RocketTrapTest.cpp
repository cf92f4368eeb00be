/*
 * Runs a wall-mounted cannon through simulated time and checks when its missile flies, where it is
 * and what can be touched. mount places a turned wall in the run and hangs the cannon on it, so
 * the cannon inherits the wall's rotation. Missile distances are measured in the cannon's own
 * frame, while directions and probe points are converted to world space.
 */
#include <cmath>

#include "RunBodiesFixture.h"
#include "app/views/game/GameRocketTrap.h"

using engine::Vec2;

namespace {

class RocketTrapTest : public RunBodiesTest {
 protected:
  // A cannon mounted on a wall turned like a segment leaning at 60 degrees (30 clockwise).
  std::shared_ptr<GameRocketTrap> mount(int id, float wallRotation) {
    wall = engine::Node::create();
    wall->setPosition(200, 500);
    wall->setRotation(wallRotation);
    place(wall);
    auto rocket = GameRocketTrap::create(id);
    wall->addChild(rocket);
    return rocket;
  }
  // Keeps the mounted wall, the cannon's parent, for the length of the test.
  std::shared_ptr<engine::Node> wall;
};

TEST_F(RocketTrapTest, MissileFliesThreeSecondsThenWaitsTwoHiddenAndHarmless) {
  auto rocket = mount(GameConfig::trapProperty::kRocketLeft, 30);
  const auto& missile = rocket->getMissileSprite();
  const Vec2 start = rocket->getMissileStart();
  EXPECT_EQ(start, Vec2(rocket->getFlameSprite()->getContentSize().width,
                        rocket->getCannonSprite()->getContentSize().height / 2));
  const Vec2 startWorld = rocket->getCannonSprite()->convertToWorldSpace(start);

  struct Moment {
    double at;
    bool flying;
    float travelled;
  };  // travelled: in the cannon's frame
  // The missile covers 500 units a second, so 0.5 s gives 250 and 2.9 s gives 1450. The cycle
  // repeats every 5 s: 5.5 s is again 0.5 s into a flight, and 8.1 s is 3.1 s in, already waiting.
  const Moment cycle[] = {
      {0.5, true, 250}, {1.5, true, 750}, {2.9, true, 1450}, {3.1, false, 0},
      {4.9, false, 0},  {5.5, true, 250}, {8.1, false, 0},   {10.5, true, 250},
  };
  double now = 0;
  for (const auto& m : cycle) {
    SCOPED_TRACE("at " + std::to_string(m.at) + " s");
    // Moments are absolute times, so the clock moves by the difference, such as 1.0 s from 0.5 to
    // 1.5.
    h.advance(m.at - now);
    now = m.at;
    ASSERT_EQ(rocket->isMissileFlying(), m.flying);
    EXPECT_EQ(missile->isVisible(), m.flying);
    // The waiting missile has no physics body at all, so hiding it also stops it touching
    // anything.
    EXPECT_EQ(missile->getPhysicsBody() != nullptr, m.flying);
    if (!m.flying) continue;
    EXPECT_NEAR(missile->getPositionX() - start.x, m.travelled, 15);
    EXPECT_NEAR(missile->getPositionY(), start.y, 0.01);
  }
  // At right angles to the wall: its world direction is the wall's x axis, turned 30 clockwise.
  Vec2 d = rocket->getCannonSprite()->convertToWorldSpace(missile->getPosition()) - startWorld;
  // The last moment is in flight, so d has a length. Its y is negated because atan2 counts
  // counter-clockwise while node rotation is clockwise.
  EXPECT_NEAR(std::atan2(-d.y, d.x) * 180 / engine::kPi, 30, 0.5);
}

TEST_F(RocketTrapTest, CannonStaysDeadlyWhileTheMissileWaits) {
  auto rocket = mount(GameConfig::trapProperty::kRocketRight, 0);
  const auto& cannon = rocket->getCannonSprite();
  EXPECT_EQ(rocket->getMissileSprite()->getRotation(), 180);
  ASSERT_TRUE(cannon->getPhysicsBody());
  h.advance(1.5);
  // The right-hand cannon fires towards negative x: 1.5 s at 500 units a second gives -750.
  EXPECT_NEAR(rocket->getMissileSprite()->getPositionX() - rocket->getMissileStart().x, -750, 15);
  // This makes 3.5 s in total, inside the wait between 3 and 5 s, with room for the frames the
  // probes take.
  h.advance(2);  // waiting
  ASSERT_FALSE(rocket->isMissileFlying());
  engine::Size s = cannon->getContentSize();
  EXPECT_TRUE(probeTouches(cannon->convertToWorldSpace({s.width / 2, s.height / 2}), cannon.get()));
  // Where the next missile will appear just beyond the cannon's mouth, nothing is there yet.
  Vec2 mouth = cannon->convertToWorldSpace({-20, s.height / 2});
  EXPECT_FALSE(probeTouches(mouth, rocket->getMissileSprite().get()));
}

TEST_F(RocketTrapTest, OnlyCannonIdsBuildACannon) {
  EXPECT_THROW(GameRocketTrap::create(GameConfig::trapProperty::kSpineLeft), std::invalid_argument);
}

}  // namespace
