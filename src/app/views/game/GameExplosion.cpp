#include "app/views/game/GameExplosion.h"

#include "app/views/game/GameAirPlane.h"
#include "app/views/game/RunContext.h"
#include "engine/ui/SkeletonAnimation.h"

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
    skeleton->setScale(0.8f);
    skeleton->setTimeScale(2);
    skeleton->setPosition(size.width / 2, 0);
    holder->addChild(skeleton);
    skeleton->setAnimation(0, kAnimation, false);
  }
  return holder;
}
