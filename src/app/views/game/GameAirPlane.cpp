#include "app/views/game/GameAirPlane.h"

#include <stdexcept>
#include <string>

#include "app/Globals.h"
#include "app/core/AppUtil.h"
#include "engine/core/Action.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Animation.h"

using engine::Size;
using engine::Vec2;

namespace {

// The frame animation that loops over the top planes, and how it sits on the plane.
struct LoopEffect {
  int frames;
  float scale;
  float opacity;
  Vec2 anchor;
};

const LoopEffect* loopEffectOf(int type) {
  static const LoopEffect effects[] = {
      {16, 3, 255, {0.5f, 0.5f}},     // 8
      {16, 3, 255, {0.5f, 0.5f}},     // 9
      {64, 3, 216.75f, {0.5f, 0.5f}}, // 10: drawn at 85 %
      {32, 2, 255, {0.5f, 0.65f}},    // 11: sits lower on the plane
  };
  return type >= 8 && type <= 11 ? &effects[type - 8] : nullptr;
}

void checkType(int type) {
  if (type < GameAirPlane::kFirstType || type > GameAirPlane::kLastType)
    throw std::out_of_range("no plane of type " + std::to_string(type));
}

}  // namespace

std::vector<Vec2> GameAirPlane::bodyPoints(int type, Size picture) {
  checkType(type);
  const float w = picture.width, h = picture.height;
  switch (type) {
    case 1: return {{0, h / 2}, {0, -h / 2}, {-w / 2, 18}, {w / 2, 18}};
    case 2: return {{0, h / 2 - 8}, {-100, -10}, {-110, -50}, {0, -h / 2 + 8}, {110, -50}, {100, -10}};
    case 3:
    case 5: return {{0, h / 2}, {w / 2, -h / 2}, {-w / 2, -h / 2}};
    case 4: return {{0, h / 2}, {w / 2 - 5, -32}, {0, -h / 2}, {-w / 2 + 5, -32}};
    case 6: return {{0, h / 2}, {0, -h / 2}, {-w / 2, 14}, {w / 2, 14}};
    case 7: return {{0, h / 2}, {0, -h / 2}, {-w / 2 + 5, -63}, {w / 2 - 5, -63}};
    case 8: return {{-42, h / 2 - 5}, {42, h / 2 - 5}, {w / 2 - 7, 0}, {0, -h / 2}, {-w / 2 + 7, 0}};
    case 9: return {{0, h / 2 - 5}, {-w / 2 + 5, -60}, {w / 2 - 5, -60}};
    case 10: return {{0, h / 2}, {0, -h / 2}, {-w / 2, -48}, {w / 2, -48}};
    default: return {{0, h / 2}, {0, -h / 2}, {-w / 2 + 15, -68}, {w / 2 - 15, -68}};
  }
}

bool GameAirPlane::hasLoopEffect(int type) { return loopEffectOf(type) != nullptr; }

std::shared_ptr<GameAirPlane> GameAirPlane::create(int type) {
  checkType(type);
  auto plane = std::make_shared<GameAirPlane>();
  plane->init(type);
  return plane;
}

void GameAirPlane::init(int type) {
  airPlaneType = type;
  airPlaneSprite = engine::Sprite::create("Air/battle/role_plane" + std::to_string(type) + ".png");
  Size size = airPlaneSprite->getContentSize();
  setContentSize(size);
  airPlaneSprite->setPosition(size.width / 2, size.height / 2);
  airPlaneSprite->setTag(kAirPlaneTag);
  addChild(airPlaneSprite);
  auto body = engine::PhysicsBody::createPolygon(bodyPoints(type, size));
  body->setDynamic(false);
  body->setBitmasks(1, 1, 1);
  airPlaneSprite->setPhysicsBody(body);
}

std::shared_ptr<engine::Sprite> GameAirPlane::addLoopEffect() {
  const LoopEffect* effect = loopEffectOf(airPlaneType);
  if (!effect) return nullptr;
  const std::string type = std::to_string(airPlaneType);
  auto node = engine::Sprite::create();
  Size size = getContentSize();
  node->setContentSize(size);
  node->setAnchorPoint(effect->anchor);
  node->setPosition(size.width / 2, size.height / 2);
  node->setScale(effect->scale);
  node->setOpacity(effect->opacity);
  addChild(node);
  auto frames = AppUtil::getAnimationBySpriteFrame(
      "Air/air_effect/effect_" + type + "/effect_" + type + "_%d.png", 1, effect->frames, 0.05f);
  node->runAction(engine::RepeatForever::create(engine::Animate::create(frames)));
  return node;
}
