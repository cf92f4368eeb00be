#include "app/views/game/GameBounce.h"

#include <cstdlib>

#include "app/Globals.h"
#include "app/core/MusicUtil.h"
#include "app/views/game/GameAirPlane.h"
#include "app/views/game/GameTags.h"
#include "engine/core/Action.h"

namespace {
constexpr float kPlaneAnchorY = 0.833f;
constexpr float kRestShare = 0.26f;
constexpr float kCentreShare = 0.333f;
}  // namespace

GameBounce::GameBounce(const RunContext& run) : run_(run) {
  run_.events.on<RunEvent::WallTouched>([this](const RunEvent::WallTouched& e) { start(e.wallTag); });
  run_.events.on<RunEvent::DashStarted>([this](const RunEvent::DashStarted&) { cancel(); });
}

void GameBounce::start(int wallTag) {
  setFlying(true);
  run_.events.emit(RunEvent::BounceStarted{});
  reflectByTrajectory(wallTag);
  musicUtil->enableDeviceVibrate(kVibrateMilliseconds);
}

void GameBounce::reflectByTrajectory(int wallTag) {
  using GameTags::WallSide;
  auto left = run_.world.find(GameTags::wallTag(run_.state.checkLine, WallSide::Left));
  auto right = run_.world.find(GameTags::wallTag(run_.state.checkLine, WallSide::Right));
  auto plane = run_.state.plane.lock();
  if (!left || !right || !plane) {
    // Without the segment's walls there is nowhere to throw the plane: it flies on as before.
    setFlying(false);
    run_.events.emit(RunEvent::BounceEnded{});
    return;
  }
  const int direction = std::abs(wallTag) % 2 == 0 ? 1 : -1;
  run_.state.bounceXSpeed = direction * (right->getPositionX() - left->getPositionX()) / 2 / (kSeconds / RunState::updateSpeed);
  const float wallRotation = left->getRotation();

  plane->stopAllActions();
  plane->setAnchorPoint({0.5f, 0.5f});
  plane->setPosition(run_.state.screen.width / 2,
                     kRestShare * run_.state.screen.height - kCentreShare * plane->getContentSize().height);
  std::weak_ptr<engine::Node> weak = run_.view.weak();
  plane->runAction(engine::Sequence::create(
      {engine::Repeat::create(engine::RotateBy::create(1, -360.0f * direction), 2),
       engine::CallFunc::create([this, weak, wallRotation] {
         if (weak.lock()) finish(wallRotation);
       })}));
}

// The spinning plane cannot be hurt by traps; its end takes the protection away again.
void GameBounce::setFlying(bool flying) {
  run_.state.bouncing = flying;
  run_.state.noEnemy = flying;
}

void GameBounce::restorePlane(float rotation) {
  auto plane = run_.state.plane.lock();
  if (!plane) return;
  plane->setAnchorPoint({0.5f, kPlaneAnchorY});
  plane->setPosition(run_.state.screen.width / 2, kRestShare * run_.state.screen.height);
  plane->setRotation(rotation);
}

void GameBounce::finish(float wallRotation) {
  restorePlane(wallRotation);
  setFlying(false);
  // A plane destroyed mid-spin waits for the relive, which hands the controls back itself.
  if (run_.state.planeDestroyed) return;
  run_.events.emit(RunEvent::BounceEnded{});
}

void GameBounce::cancel() {
  if (!run_.state.bouncing) return;
  auto plane = run_.state.plane.lock();
  if (plane) plane->stopAllActions();
  restorePlane(plane ? plane->getRotation() : 0);
  setFlying(false);
}
