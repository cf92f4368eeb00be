/*
 * Assembles a plane from its type number, which selects the picture, the body's outline and, for
 * some types, a looping animation. create rejects a bad type before init uses it in a file name.
 * The body belongs to the inner picture sprite, so that child, tagged kAirPlane, is the node a
 * contact leads to. The loop effect is not part of creation: a caller asks for it with
 * addLoopEffect.
 */
#include "app/views/game/GameAirPlane.h"

#include "config/PlaneBody.h"

#include <stdexcept>
#include <string>

#include "app/Globals.h"
#include "app/core/AppUtil.h"
#include "app/views/game/GameTags.h"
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

// Rows are found by position: type 10 reads effects[2], with 64 frames. A new top type needs its
// row and the upper bound changed together.
const LoopEffect* loopEffectOf(int type) {
  static const LoopEffect effects[] = {
      {16, 3, 255, {0.5f, 0.5f}},      // 8
      {16, 3, 255, {0.5f, 0.5f}},      // 9
      {64, 3, 216.75f, {0.5f, 0.5f}},  // 10: drawn at 85 %
      {32, 2, 255, {0.5f, 0.65f}},     // 11: sits lower on the plane
  };
  return type >= 8 && type <= 11 ? &effects[type - 8] : nullptr;
}

void checkType(int type) {
  if (type < GameAirPlane::kFirstType || type > GameAirPlane::kLastType)
    throw std::out_of_range("no plane of type " + std::to_string(type));
}

}  // namespace

// Checks the type itself because it is public and can be called without create.
std::vector<Vec2> GameAirPlane::bodyPoints(int type, Size picture) {
  checkType(type);
  std::vector<Vec2> points;
  for (auto p : planeBodyPoints(type, picture.width, picture.height))
    points.push_back({static_cast<float>(p.x), static_cast<float>(p.y)});
  return points;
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
  // The picture's own size drives this node's size, the child's centring and the body's points, so
  // they stay aligned when a picture of another size is used.
  Size size = airPlaneSprite->getContentSize();
  setContentSize(size);
  airPlaneSprite->setPosition(size.width / 2, size.height / 2);
  airPlaneSprite->setTag(GameTags::kAirPlane);
  addChild(airPlaneSprite);
  auto body = engine::PhysicsBody::createPolygon(bodyPoints(type, size));
  body->setDynamic(false);
  body->setBitmasks(1, 1, 1);
  airPlaneSprite->setPhysicsBody(body);
}

// Each call on a top plane adds one more effect node, so call it once per plane.
std::shared_ptr<engine::Sprite> GameAirPlane::addLoopEffect() {
  const LoopEffect* effect = loopEffectOf(airPlaneType);
  if (!effect) return nullptr;
  const std::string type = std::to_string(airPlaneType);
  auto node = engine::Sprite::create();
  Size size = getContentSize();
  // The sprite is created without a picture, so it gets the plane's size by hand; the anchor is a
  // share of that size. For type 11 the anchor is 0.15 above the middle, which at scale 2 puts the
  // effect's middle 0.3 of the plane's height below the plane's centre.
  node->setContentSize(size);
  node->setAnchorPoint(effect->anchor);
  node->setPosition(size.width / 2, size.height / 2);
  node->setScale(effect->scale);
  node->setOpacity(effect->opacity);
  addChild(node);
  auto frames = AppUtil::getAnimationBySpriteFrame("Air/air_effect/effect_" + type + "/effect_" + type + "_%d.png", 1,
                                                   effect->frames, 0.05f);
  node->runAction(engine::RepeatForever::create(engine::Animate::create(frames)));
  return node;
}
