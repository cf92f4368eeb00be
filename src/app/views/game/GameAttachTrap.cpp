/*
 * Builds a wall spike from its obstacle id: the config names the picture, and the picture's size
 * gives the triangular body. The body sits on the inner sprite, not on the outer node.
 */
#include "app/views/game/GameAttachTrap.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/core/ExtraConfig.h"
#include "app/core/GameConfig.h"
#include "engine/physics/PhysicsWorld.h"

using Trap = GameConfig::trapProperty;

std::shared_ptr<GameAttachTrap> GameAttachTrap::create(int trapId) {
  // init treats any id but kSpineLeft as the right-hand spike, so other ids must be stopped here.
  if (trapId != Trap::kSpineLeft && trapId != Trap::kSpineRight)
    throw std::invalid_argument("Obstacle id " + std::to_string(trapId) + " is not a spike");
  auto trap = std::make_shared<GameAttachTrap>();
  trap->init(trapId);
  return trap;
}

void GameAttachTrap::init(int id) {
  trapId = id;
  trapSprite = engine::Sprite::create("Air/obstacle/" + extraConfig->ObstacleConfig().get(id).res + ".png");
  trapSprite->setAnchorPoint({0, 0});
  trapSprite->setPosition(0, 0);
  engine::Size size = trapSprite->getContentSize();
  setContentSize(size);
  addChild(trapSprite);

  // Corners are measured from the picture's centre: a left spike of 60 by 40 gets (30, 0), (-30,
  // 20) and (-30, -20).
  const float w = size.width, h = size.height;
  // The triangle's point faces the channel.
  std::vector<engine::Vec2> triangle = id == Trap::kSpineLeft
                                           ? std::vector<engine::Vec2>{{w / 2, 0}, {-w / 2, h / 2}, {-w / 2, -h / 2}}
                                           : std::vector<engine::Vec2>{{w / 2, h / 2}, {w / 2, -h / 2}, {-w / 2, 0}};
  auto body = engine::PhysicsBody::createPolygon(triangle);
  body->setDynamic(false);
  body->setBitmasks(1, 1, 1);
  trapSprite->setPhysicsBody(body);
}
