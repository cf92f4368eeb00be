/*
 * Builds a fixed cannon and a single missile that is reused for every shot. The missile hangs on
 * the cannon sprite and the flame on the missile, so both use their parent's coordinates and the
 * flame follows the flight unaided. One endless action sequence drives the cycle of flight,
 * landing, pause and loading. Picture and physics body are switched together, and isMissileFlying
 * reads its answer from these two instead of a separate flag.
 */
#include "app/views/game/GameRocketTrap.h"

#include <stdexcept>
#include <string>

#include "app/Globals.h"
#include "app/core/ExtraConfig.h"
#include "app/core/GameConfig.h"
#include "engine/app/Director.h"
#include "engine/core/Action.h"
#include "engine/physics/PhysicsWorld.h"

using Trap = GameConfig::trapProperty;

namespace {
std::shared_ptr<engine::PhysicsBody> boxBodyOf(const engine::Node& node) {
  auto body = engine::PhysicsBody::createBox(node.getContentSize());
  // Not dynamic: the actions alone move the missile, and collisions do not push the cannon or the
  // missile away.
  body->setDynamic(false);
  body->setBitmasks(1, 1, 1);
  return body;
}
}  // namespace

std::shared_ptr<GameRocketTrap> GameRocketTrap::create(int trapId) {
  if (trapId != Trap::kRocketLeft && trapId != Trap::kRocketRight)
    throw std::invalid_argument("Obstacle id " + std::to_string(trapId) + " is not a cannon");
  auto trap = std::make_shared<GameRocketTrap>();
  trap->init(trapId);
  return trap;
}

void GameRocketTrap::init(int id) {
  // Stored first because fireForever reads it to choose the direction.
  trapId = id;
  // The row names the cannon first, then a missile picture that is not used.
  const std::string& res = extraConfig->ObstacleConfig().get(id).res;
  cannonSprite = engine::Sprite::create("Air/obstacle/" + res.substr(0, res.find(',')) + ".png");
  cannonSprite->setAnchorPoint({0, 0});
  cannonSprite->setPosition(0, 0);
  setContentSize(cannonSprite->getContentSize());
  addChild(cannonSprite);
  cannonSprite->setPhysicsBody(boxBodyOf(*cannonSprite));

  flameSprite = engine::Sprite::create("Air/obstacle/bg_footFire.png");
  missileSprite = engine::Sprite::create("Air/obstacle/bg_frontAirPlane.png");
  missileSprite->setAnchorPoint({0, 0.5f});
  missileStart = {flameSprite->getContentSize().width, cannonSprite->getContentSize().height / 2};
  if (id == Trap::kRocketRight) missileSprite->setRotation(180);
  cannonSprite->addChild(missileSprite);

  // The flame trails behind the missile.
  flameSprite->setAnchorPoint({1, 0.5f});
  flameSprite->setPosition(0, missileSprite->getContentSize().height / 2);
  missileSprite->addChild(flameSprite);

  // The first load is done by hand, since the sequence loads only at its end and would otherwise
  // fire a missile without a start position or body.
  loadMissile();
  fireForever();
}

void GameRocketTrap::fireForever() {
  // Twice the design width in 3 seconds, so two thirds of it per second; negative flies left. With
  // the 2 second pause a full cycle takes 5 seconds.
  const float across = 2 * engine::Director::kDesignWidth * (trapId == Trap::kRocketLeft ? 1 : -1);
  // Raw pointer: the actions live on the missile, which dies with this trap.
  GameRocketTrap* self = this;
  missileSprite->runAction(engine::RepeatForever::create(engine::Sequence::create({
      engine::MoveBy::create(airPlaneFlyTime, {across, 0}),
      engine::CallFunc::create([self] { self->landMissile(); }),
      engine::DelayTime::create(airPlaneDistance),
      engine::CallFunc::create([self] { self->loadMissile(); }),
  })));
}

void GameRocketTrap::landMissile() {
  missileSprite->setVisible(false);
  // Hiding alone would leave the body in place, so it is taken off too.
  missileSprite->setPhysicsBody(nullptr);
}

void GameRocketTrap::loadMissile() {
  // MoveBy is relative, so without this reset each shot would start where the last one ended.
  missileSprite->setPosition(missileStart);
  missileSprite->setVisible(true);
  missileSprite->setPhysicsBody(boxBodyOf(*missileSprite));
}

bool GameRocketTrap::isMissileFlying() const {
  return missileSprite->isVisible() && missileSprite->getPhysicsBody() != nullptr;
}
