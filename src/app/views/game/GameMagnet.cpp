/*
 * Hangs an invisible field node on the plane and switches the magnet by giving that node a physics
 * body or taking it away. adsorbAllCoins() must have made the field before a start has any effect.
 * The body and a one-shot timer on the run's layer are the whole state.
 */
#include "app/views/game/GameMagnet.h"

#include "app/views/game/GameAirPlane.h"
#include "app/views/game/GameTags.h"
#include "engine/physics/PhysicsWorld.h"

namespace {
// A 750 by 1334 screen gives a field of 1125 by 533.6, wider than the screen.
engine::Size fieldSize(const RunState& state) { return {1.5f * state.screen.width, 0.4f * state.screen.height}; }
}  // namespace

GameMagnet::GameMagnet(const RunContext& run) : run_(run) {
  // Halting the run cancels only the timer; the body stays as it is, and so does isOn().
  run_.events.on<RunEvent::RunHalted>([this](const RunEvent::RunHalted&) { run_.view.unschedule(scheduleAdsorb); });
}

void GameMagnet::adsorbAllCoins() {
  auto plane = run_.state.plane.lock();
  if (!plane) return;
  auto field = engine::Node::create();
  field->setContentSize(fieldSize(run_.state));
  field->setAnchorPoint({0.5f, 0});
  // The field's bottom edge lies 200 below the plane's origin, and as a child of the plane it
  // follows every move.
  field->setPosition(plane->getContentSize().width / 2, -200);
  field->setTag(GameTags::kMagnetField);
  plane->addChild(field, 1);
  emptyNode = field;
}

void GameMagnet::beginAdsorbFunction() {
  stopAdSorbFunction();
  auto field = emptyNode.lock();
  if (!field) return;
  edgePhysicsBody = engine::PhysicsBody::createBox(fieldSize(run_.state));
  edgePhysicsBody->setDynamic(false);
  edgePhysicsBody->setBitmasks(1, 1, 1);
  field->setPhysicsBody(edgePhysicsBody);
  // Without this the older timer could cut a restart short: started at 0 s and again at 2 s, the
  // magnet ends at 5 s, not 3 s.
  run_.view.unschedule(scheduleAdsorb);
  // One end per start: a later magnet has its own 3 seconds.
  std::weak_ptr<engine::Node> weak = run_.view.weak();
  run_.view.scheduleOnce(
      [this, weak](float) {
        if (weak.lock()) stopAdSorbFunction();
      },
      scheduleAdsorb, kSeconds);
}

void GameMagnet::stopAdSorbFunction() {
  // The node itself stays on the plane, ready for the next start.
  if (auto field = emptyNode.lock()) field->setPhysicsBody(nullptr);
  edgePhysicsBody.reset();
}
