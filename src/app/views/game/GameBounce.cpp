/*
 * Runs the plane's bounce from the wall touch to the return of control. start turns on protection,
 * holds the speed and stops steering, then the reflection sets the sideways speed and the spin.
 * The spin's last action calls finish, which undoes this in turn. The plane only spins in place;
 * the sideways speed is stored here for others to read.
 */
#include "app/views/game/GameBounce.h"

#include <cstdlib>

#include "app/Globals.h"
#include "app/core/MusicUtil.h"
#include "app/views/game/GameAirPlane.h"
#include "app/views/game/GameLayer.h"
#include "app/views/game/GameTags.h"
#include "engine/core/Action.h"

namespace {
constexpr float kPlaneAnchorY = 0.833f;
constexpr float kRestShare = 0.26f;
constexpr float kCentreShare = 0.333f;
}  // namespace

void GameBounce::start(int wallTag) {
  setFlying(true);
  layer_.holdSpeedForBounce();
  layer_.stopRotateByShakeHands();
  reflectByTrajectory(wallTag);
  musicUtil->enableDeviceVibrate(kVibrateMilliseconds);
}

void GameBounce::reflectByTrajectory(int wallTag) {
  using GameTags::WallSide;
  auto left = layer_.getTrapContainerContainTagNode(GameTags::wallTag(layer_.currCheckLineNum(), WallSide::Left));
  auto right = layer_.getTrapContainerContainTagNode(GameTags::wallTag(layer_.currCheckLineNum(), WallSide::Right));
  auto plane = layer_.airPlane();
  if (!left || !right || !plane) {
    // Without the segment's walls there is nowhere to throw the plane: it flies on as before.
    setFlying(false);
    layer_.resumeSpeedAfterBounce();
    layer_.armSteeringStep();
    return;
  }
  // The tag's parity tells the two sides apart: even gives a positive shift, odd a negative one.
  // The spin takes the opposite sign.
  const int direction = std::abs(wallTag) % 2 == 0 ? 1 : -1;
  // Half the channel divided by the number of ticks in the bounce. Walls 600 apart with an
  // updateSpeed of 0.02 give 300 / 100 = 3 per tick.
  reflectFlyXSpeed = direction * (right->getPositionX() - left->getPositionX()) / 2 / (kSeconds / GameLayer::updateSpeed);
  const float wallRotation = left->getRotation();

  plane->stopAllActions();
  // Spinning needs the anchor in the centre. The position is lowered by 0.333 of the plane's
  // height to match, as the anchor drops from 0.833 to 0.5, so an upright plane does not jump.
  plane->setAnchorPoint({0.5f, 0.5f});
  plane->setPosition(layer_.getScreenWidth() / 2,
                     kRestShare * layer_.getScreenHeight() - kCentreShare * plane->getContentSize().height);
  std::weak_ptr<engine::Node> weak = layer_.weak();
  // Two turns of one second each have to add up to kSeconds, or the sideways slide and the spin
  // would end at different times.
  plane->runAction(engine::Sequence::create(
      {engine::Repeat::create(engine::RotateBy::create(1, -360.0f * direction), 2),
       engine::CallFunc::create([this, weak, wallRotation] {
         if (weak.lock()) finish(wallRotation);
       })}));
}

// The spinning plane cannot be hurt by traps; its end takes the protection away again.
void GameBounce::setFlying(bool flying) {
  refectFlying = flying;
  layer_.setNoEnemy(flying);
}

// Undoes the centre anchor and its lower position together; changing just one would shift the
// plane on screen.
void GameBounce::restorePlane(float rotation) {
  auto plane = layer_.airPlane();
  if (!plane) return;
  plane->setAnchorPoint({0.5f, kPlaneAnchorY});
  plane->setPosition(layer_.getScreenWidth() / 2, kRestShare * layer_.getScreenHeight());
  plane->setRotation(rotation);
}

// Protection ends even for a destroyed plane; only speed and steering are held back.
void GameBounce::finish(float wallRotation) {
  restorePlane(wallRotation);
  setFlying(false);
  // A plane destroyed mid-spin waits for the relive, which hands the controls back itself.
  if (layer_.isPlaneDestroyed()) return;
  layer_.resumeSpeedAfterBounce();
  layer_.armSteeringStep();
}

void GameBounce::cancel() {
  if (!refectFlying) return;
  auto plane = layer_.airPlane();
  // Stopping the actions also drops the pending call to finish, so it cannot hand back control
  // later.
  if (plane) plane->stopAllActions();
  // Keeps the angle the spin had reached. Speed and steering are not resumed here, so that is left
  // to the caller.
  restorePlane(plane ? plane->getRotation() : 0);
  setFlying(false);
}
