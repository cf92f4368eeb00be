/*
 * Hangs a field node on the plane and switches it on by giving it a physics body, off by taking
 * the body away. adsorbAllCoins has to run first, since beginAdsorbFunction finds no field to work
 * on without it. The plane owns the field and this class holds it weakly, so a field that is gone
 * is simply skipped.
 */
#include "app/views/game/GameMagnet.h"

#include "app/views/game/GameAirPlane.h"
#include "app/views/game/GameLayer.h"
#include "engine/physics/PhysicsWorld.h"

namespace {
engine::Size fieldSize(const GameLayer& layer) { return {1.5f * layer.getScreenWidth(), 0.4f * layer.getScreenHeight()}; }
}  // namespace

void GameMagnet::adsorbAllCoins() {
  auto plane = layer_.airPlane();
  if (!plane) return;
  auto field = engine::Node::create();
  field->setContentSize(fieldSize(layer_));
  field->setAnchorPoint({0.5f, 0});
  field->setPosition(plane->getContentSize().width / 2, -200);
  field->setTag(GameLayer::adsorbTag);
  plane->addChild(field, 1);
  emptyNode = field;
}

void GameMagnet::beginAdsorbFunction() {
  stopAdSorbFunction();
  auto field = emptyNode.lock();
  if (!field) return;
  edgePhysicsBody = engine::PhysicsBody::createBox(fieldSize(layer_));
  edgePhysicsBody->setDynamic(false);
  edgePhysicsBody->setBitmasks(1, 1, 1);
  field->setPhysicsBody(edgePhysicsBody);
  // Drops the end left over from an earlier start. Without this, a magnet restarted after 2
  // seconds would stop 1 second later instead of getting its full 3.
  layer_.unschedule(GameLayer::scheduleAdsorb);
  // One end per start: a later magnet has its own 3 seconds.
  std::weak_ptr<engine::Node> weak = layer_.weak();
  layer_.scheduleOnce(
      [this, weak](float) {
        if (weak.lock()) stopAdSorbFunction();
      },
      GameLayer::scheduleAdsorb, kSeconds);
}

void GameMagnet::stopAdSorbFunction() {
  if (auto field = emptyNode.lock()) field->setPhysicsBody(nullptr);
  edgePhysicsBody.reset();
}
