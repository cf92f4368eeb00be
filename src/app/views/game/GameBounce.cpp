#include "app/views/game/GameBounce.h"

#include <algorithm>
#include <cstdlib>

#include "app/Globals.h"
#include "app/core/MusicUtil.h"
#include "app/views/game/GameAirPlane.h"
#include "app/views/game/GameCourse.h"
#include "app/views/game/GameLayer.h"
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
  auto plane = layer_.airPlane();
  // The channel where the plane is, whichever wall it touched and whatever segment the check
  // lines last counted: a bounce at a joint, or off a wall already passed, still lands inside.
  const auto channel = plane ? layer_.course->channelAt(plane->getPositionY()) : std::nullopt;
  if (!channel) {
    // Without the walls there is nowhere to throw the plane: it flies on as before.
    setFlying(false);
    layer_.resumeSpeedAfterBounce();
    layer_.armSteeringStep();
    return;
  }
  // The world slides so that the plane ends on the channel's middle line: from a wall that is
  // half a channel, from anywhere else just as far as it takes.
  const float shift = plane->getPositionX() - channel->middle();
  const int direction = shift != 0 ? (shift > 0 ? 1 : -1) : (std::abs(wallTag) % 2 == 0 ? 1 : -1);
  // As the tick shifts the world: in single precision.
  reflectFlyXSpeed = static_cast<float>(shift / (kSeconds / GameLayer::updateSpeed));
  const float wallRotation = channel->lean;

  plane->stopAllActions();
  plane->setAnchorPoint({0.5f, 0.5f});
  plane->setPosition(layer_.getScreenWidth() / 2,
                     kRestShare * layer_.getScreenHeight() - kCentreShare * plane->getContentSize().height);
  std::weak_ptr<engine::Node> weak = layer_.weak();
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

void GameBounce::restorePlane(float rotation) {
  auto plane = layer_.airPlane();
  if (!plane) return;
  plane->setAnchorPoint({0.5f, kPlaneAnchorY});
  plane->setPosition(layer_.getScreenWidth() / 2, kRestShare * layer_.getScreenHeight());
  plane->setRotation(rotation);
}

void GameBounce::finish(float wallRotation) {
  restorePlane(wallRotation);
  setFlying(false);
  // A plane destroyed mid-spin waits for the relive, which hands the controls back itself.
  if (layer_.isPlaneDestroyed()) return;
  layer_.resumeSpeedAfterBounce();
  layer_.armSteeringStep();
}

void GameBounce::bringPlaneClearOfWalls() {
  auto plane = layer_.airPlane();
  if (!plane) return;
  const engine::Vec2 at = plane->getPosition();
  const auto here = layer_.course->channelAt(at.y);
  if (!here) return;
  // Half a wall plus the plane's reach about its anchor, whichever way it is turned; looked for
  // a reach below and above too, where a narrower channel may begin.
  const engine::Size size = plane->getContentSize();
  const float reach = std::max(size.width, size.height);
  const float clearance = GameCourse::kWallWidth / 2 + reach;
  for (float y : {at.y - reach, at.y, at.y + reach}) {
    const auto channel = layer_.course->channelAt(y);
    if (channel && (at.x - channel->left < clearance || channel->right - at.x < clearance)) {
      layer_.shiftWorldSideways(at.x - here->middle());
      return;
    }
  }
}

void GameBounce::cancel() {
  if (!refectFlying) return;
  auto plane = layer_.airPlane();
  if (plane) plane->stopAllActions();
  restorePlane(plane ? plane->getRotation() : 0);
  setFlying(false);
}
