/*
 * Builds a free trap: the id picks the picture from the Obstacle table and the shape of the body.
 * The body sits on the inner picture sprite, so that sprite's tag is the one a contact reports.
 */
#include "app/views/game/GameTrap.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "app/Globals.h"
#include "app/core/ExtraConfig.h"
#include "app/core/GameConfig.h"
#include "engine/core/Action.h"
#include "engine/physics/PhysicsWorld.h"

using Trap = GameConfig::trapProperty;

std::shared_ptr<GameTrap> GameTrap::create(int trapId) {
  // The id is checked before anything is built, so a refused id leaves no half-made trap.
  if (trapId != Trap::kTrapPropertyDart && trapId != Trap::kTrapAeroliteOne && trapId != Trap::kTrapAeroliteTwo)
    throw std::invalid_argument("Obstacle id " + std::to_string(trapId) + " is not a free trap");
  auto trap = std::make_shared<GameTrap>();
  trap->init(trapId);
  return trap;
}

void GameTrap::init(int id) {
  trapId = id;
  trapSprite = engine::Sprite::create("Air/obstacle/" + extraConfig->ObstacleConfig().get(id).res + ".png");
  engine::Size size = trapSprite->getContentSize();
  setContentSize(size);
  trapSprite->setPosition(size.width / 2, size.height / 2);
  addChild(trapSprite);

  // A picture of 80 by 100 gives aerolite one a box of that size, aerolite two a circle of radius
  // 50 and the dart one of radius 40.
  std::shared_ptr<engine::PhysicsBody> body;
  if (id == Trap::kTrapAeroliteOne)
    body = engine::PhysicsBody::createBox(size);
  else if (id == Trap::kTrapAeroliteTwo)
    body = engine::PhysicsBody::createCircle(std::max(size.width, size.height) / 2);
  else
    body = engine::PhysicsBody::createCircle(size.width / 2);
  body->setDynamic(false);
  body->setBitmasks(1, 1, 1);
  trapSprite->setPhysicsBody(body);

  // A round body: the spin changes nothing it hits.
  if (id == Trap::kTrapPropertyDart)
    trapSprite->runAction(engine::RepeatForever::create(engine::RotateBy::create(kDartTurnSeconds, 360)));
}
