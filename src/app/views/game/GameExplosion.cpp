/*
 * Replaces the plane with a one-shot skeletal blast: the plane is hidden rather than removed, and
 * a plane-sized holder in the run's view takes its position and carries the skeleton.
 */
#include "app/views/game/GameExplosion.h"

#include "app/views/game/GameAirPlane.h"
#include "app/views/game/RunContext.h"
#include "engine/ui/SkeletonAnimation.h"

namespace {
// The blast is drawn for a larger plane, and played twice as fast as drawn.
constexpr float kScale = 0.8f;
constexpr float kTimeScale = 2;
}  // namespace

void GameExplosion::prepare() { engine::SkeletonAnimation::prepare(kSkeleton, kAtlas); }

std::shared_ptr<engine::Node> GameExplosion::createBombAnimation(const RunContext& run) {
  auto plane = run.state.plane.lock();
  if (!plane) return nullptr;
  plane->setVisible(false);
  auto holder = engine::Node::create();
  const engine::Size size = plane->getContentSize();
  holder->setContentSize(size);
  holder->setAnchorPoint({0.5f, 0.5f});
  holder->setPosition(plane->getPosition());
  run.view.addChild(holder, 0);
  auto skeleton = engine::SkeletonAnimation::create(kSkeleton, kAtlas);
  if (skeleton) {
    skeleton->setScale(kScale);
    skeleton->setTimeScale(kTimeScale);
    skeleton->setPosition(size.width / 2, 0);
    holder->addChild(skeleton);
    skeleton->setAnimation(0, kAnimation, false);
  }
  // Null means the plane was already gone and nothing changed; if the skeleton could not be made,
  // the holder comes back empty and the plane is still hidden.
  return holder;
}
