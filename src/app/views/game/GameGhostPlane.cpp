/*
 * Turns one draw into a ghost's whole flight, then plays it: plan() only computes, and create()
 * builds the faint sprite that moves by the planned travel and removes itself.
 */
#include "app/views/game/GameGhostPlane.h"

#include <string>

#include "app/views/game/GameFlame.h"
#include "engine/core/Action.h"
#include "engine/ui/Sprite.h"

namespace {
// The planes of other players pass as faint, small shapes behind the run.
constexpr float kGhostOpacity = 60;
constexpr float kGhostScale = 0.5f;
}  // namespace

float GameGhostPlane::initPositionX(int side, float segmentAngle, int m, float screenWidth) {
  if (segmentAngle == 90) return screenWidth * (1.0f / 3 + 1.0f / 3 * m / 100);
  // At 45 degrees a rising ghost starts at x = 0 and drifts right; a sinking one starts at the
  // right edge and drifts left.
  bool startsLeft = (segmentAngle < 90) == (side > 0);
  return startsLeft ? 0 : screenWidth;
}

GameGhostPlane::Flight GameGhostPlane::plan(int n, float segmentAngle, float startX, engine::Size screen,
                                            float moveSpeed, float updateSpeed) {
  Flight f;
  f.planeType = n % 9 + 1;
  f.side = sideOf(n);
  // n = 75 rises at 0.35 of the plane's speed, n = 32 sinks at 0.5. Draws from 1 to 100 keep the
  // share above 0.1.
  f.speedShare = f.side > 0 ? (n - 50) / 100.0f + 0.1f : 0.3f + n / 16.0f * 0.1f;
  f.rotation = 90 - segmentAngle;
  f.start = {startX, f.side > 0 ? 0 : screen.height};
  float sideways = 0;
  if (segmentAngle > 90) sideways = -1.5f * screen.width * f.side;
  if (segmentAngle < 90) sideways = 1.5f * screen.width * f.side;
  f.travel = {sideways, 1.5f * screen.height * f.side};
  // The speed is per tick, so it is divided by the tick length: 600 a second at share 0.5 covers
  // 1500 units in 5 seconds.
  f.duration = 1.5f * screen.height / (moveSpeed * f.speedShare / updateSpeed);
  return f;
}

std::shared_ptr<engine::Sprite> GameGhostPlane::create(const Flight& flight, int flameEffect) {
  auto ghost = engine::Sprite::create("Air/battle/role_plane" + std::to_string(flight.planeType) + ".png");
  ghost->setOpacity(kGhostOpacity);
  ghost->setScale(kGhostScale);
  ghost->setRotation(flight.rotation);
  ghost->setPosition(flight.start);
  GameFlame::attachTo(*ghost, flight.planeType, flameEffect);
  ghost->runAction(
      engine::Sequence::create({engine::MoveBy::create(flight.duration, flight.travel), engine::RemoveSelf::create()}));
  return ghost;
}
