#include "app/views/game/GameBounce.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "app/Globals.h"
#include "app/core/MusicUtil.h"
#include "app/views/game/GameAirPlane.h"
#include "app/views/game/GameTags.h"
#include "app/views/game/GameTrajectory.h"
#include "app/views/game/GameTrap.h"
#include "engine/core/Action.h"
#include "engine/core/ExactMath.h"

namespace {
constexpr float kPlaneAnchorY = 0.833f;
constexpr float kRestShare = 0.26f;
constexpr float kCentreShare = 0.333f;
// The lanes a bounce may end in lie this far apart, and so far from the walls.
constexpr float kLaneStep = 10;
constexpr float kLaneMargin = 20;
// A lane is clear when no trap lies on it for this long at the plane's speed: the steering
// step after the controls come back, a moment to react, and the turn.
constexpr double kClearSeconds = 1.5;

// The boxes of the trap bodies under a node, in the layer's space (which is the world's).
void collectTrapBoxes(const engine::Node& node, std::vector<engine::Rect>& out) {
  const int tag = node.getTag();
  const bool meteor = tag >= GameTags::kFirstMeteor && tag <= GameTags::kLastMeteor;
  if (node.getPhysicsBody() && node.isVisible() && (tag == -1 || meteor)) out.push_back(node.getWorldBoundingBox());
  for (const auto& child : node.getChildren()) collectTrapBoxes(*child, out);
}
}  // namespace

std::vector<engine::Rect> GameBounce::trapBoxes() const {
  std::vector<engine::Rect> boxes;
  for (const auto& child : run_.view.getChildren()) {
    const int tag = child->getTag();
    const bool meteor = tag >= GameTags::kFirstMeteor && tag <= GameTags::kLastMeteor;
    if (meteor || std::dynamic_pointer_cast<GameTrap>(child) || std::dynamic_pointer_cast<GameTrajectory>(child))
      collectTrapBoxes(*child, boxes);
  }
  return boxes;
}

float GameBounce::clearAhead(float lane, engine::Vec2 plane, float halfWidth, float lean,
                             const std::vector<engine::Rect>& traps) {
  const float slope = static_cast<float>(engine::exact::tan(lean * engine::kPi / 180));
  float nearest = std::numeric_limits<float>::infinity();
  for (const engine::Rect& box : traps) {
    if (box.maxY() < plane.y - halfWidth) continue;  // already passed
    // The lane follows the channel's slope over the trap's height.
    const float a = lane + slope * (box.minY() - plane.y), b = lane + slope * (box.maxY() - plane.y);
    if (box.maxX() < std::min(a, b) - halfWidth || box.minX() > std::max(a, b) + halfWidth) continue;
    nearest = std::min(nearest, std::max(0.0f, box.minY() - plane.y));
  }
  return nearest;
}

float GameBounce::chooseLane(const GameCourse::Channel& channel, const GameAirPlane& plane) const {
  const engine::Size size = plane.getContentSize();
  const float halfWidth = size.width / 2 + kLaneMargin;
  // Far enough from the walls that the spinning plane (turning about its centre) touches neither.
  const float spin = std::sqrt(size.width * size.width + size.height * size.height) / 2 + kLaneMargin;
  const float inner = (channel.right - channel.left) / 2 - GameCourse::kWallWidth / 2 - spin;
  const float need = static_cast<float>(run_.state.moveSpeed / RunState::updateSpeed * kClearSeconds);
  const auto traps = trapBoxes();
  float best = channel.middle(), bestClear = -1;
  // From the middle outward, each side in turn: the first clear lane, else the clearest.
  for (float off = 0; off <= inner; off += kLaneStep) {
    for (float lane : {channel.middle() - off, channel.middle() + off}) {
      const float clear = clearAhead(lane, plane.getPosition(), halfWidth, channel.lean, traps);
      if (clear >= need) return lane;
      if (clear > bestClear) best = lane, bestClear = clear;
      if (off == 0) break;
    }
  }
  return best;
}

GameBounce::GameBounce(const RunContext& run) : run_(run) {
  run_.events.on<RunEvent::WallTouched>([this](const RunEvent::WallTouched& e) { start(e.wallTag); });
  run_.events.on<RunEvent::DashStarted>([this](const RunEvent::DashStarted&) { cancel(); });
}

void GameBounce::start(int wallTag) {
  // A spinning plane that touches the wall again keeps the lane its bounce chose.
  keepLane_ = run_.state.bouncing;
  setFlying(true);
  run_.events.emit(RunEvent::BounceStarted{});
  reflectByTrajectory(wallTag);
  musicUtil->enableDeviceVibrate(kVibrateMilliseconds);
}

void GameBounce::reflectByTrajectory(int wallTag) {
  auto plane = run_.state.plane.lock();
  // The channel where the plane is, whichever wall it touched and whatever segment the check
  // lines last counted: a bounce at a joint, or off a wall already passed, still lands inside.
  const auto channel = plane ? GameCourse::channelAt(run_.world, run_.state, plane->getPositionY()) : std::nullopt;
  if (!channel) {
    // Without the walls there is nowhere to throw the plane: it flies on as before.
    setFlying(false);
    run_.events.emit(RunEvent::BounceEnded{});
    return;
  }
  // The world slides so that the plane ends on the chosen lane: from a wall that is about half a
  // channel, from anywhere else just as far as it takes.
  const float shift = keepLane_ ? static_cast<float>(laneMoveX_ - run_.state.moveX)
                                : plane->getPositionX() - chooseLane(*channel, *plane);
  laneMoveX_ = run_.state.moveX + shift;
  keepLane_ = false;
  const int direction = shift != 0 ? (shift > 0 ? 1 : -1) : (std::abs(wallTag) % 2 == 0 ? 1 : -1);
  // As the tick shifts the world: in single precision.
  run_.state.bounceXSpeed = static_cast<float>(shift / (kSeconds / RunState::updateSpeed));
  const float wallRotation = channel->lean;

  plane->stopAllActions();
  plane->setAnchorPoint({0.5f, 0.5f});
  plane->setPosition(run_.state.screen.width / 2,
                     kRestShare * run_.state.screen.height - kCentreShare * plane->getContentSize().height);
  std::weak_ptr<engine::Node> weak = run_.view.weak();
  plane->runAction(
      engine::Sequence::create({engine::Repeat::create(engine::RotateBy::create(1, -360.0f * direction), 2),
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

float GameBounce::shiftClearOfWalls() const {
  auto plane = run_.state.plane.lock();
  if (!plane) return 0;
  const engine::Vec2 at = plane->getPosition();
  const auto here = GameCourse::channelAt(run_.world, run_.state, at.y);
  if (!here) return 0;
  // Half a wall plus the plane's reach about its anchor, whichever way it is turned; looked for
  // a reach below and above too, where a narrower channel may begin.
  const engine::Size size = plane->getContentSize();
  const float reach = std::max(size.width, size.height);
  const float clearance = GameCourse::kWallWidth / 2 + reach;
  for (float y : {at.y - reach, at.y, at.y + reach}) {
    const auto channel = GameCourse::channelAt(run_.world, run_.state, y);
    if (channel && (at.x - channel->left < clearance || channel->right - at.x < clearance)) {
      return at.x - here->middle();
    }
  }
  return 0;
}

void GameBounce::cancel() {
  if (!run_.state.bouncing) return;
  auto plane = run_.state.plane.lock();
  if (plane) plane->stopAllActions();
  restorePlane(plane ? plane->getRotation() : 0);
  setFlying(false);
}
