/*
 * Makes an invisible node whose modal listener claims the touches it is asked about, and can lay
 * one over a layer for a limited time.
 */
#include "app/views/common/TapGuard.h"

#include "app/Globals.h"
#include "engine/app/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Node.h"

namespace {
const char* const kGuardKey = "tapGuard";
// Above everything a layer holds, so it is asked first.
constexpr int kOnTop = 1 << 30;
}  // namespace

std::shared_ptr<engine::Node> createTapGuard() {
  auto guard = engine::Node::create();
  guard->setName(kGuardKey);
  guard->setContentSize(director->getVisibleSize());
  auto listener = engine::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->setModal(true);
  listener->onTouchBegan = [](engine::Touch&) { return true; };
  eventDispatcher->addEventListenerWithSceneGraphPriority(listener, guard);
  return guard;
}

void ignoreTapsAtFirst(engine::Node& layer, float seconds) {
  auto guard = createTapGuard();
  layer.addChild(guard, kOnTop);
  // The layer owns the guard as its child and the timer holds it weakly, so a guard that is
  // already gone by then is simply skipped.
  std::weak_ptr<engine::Node> weakGuard = guard;
  layer.scheduleOnce(
      [weakGuard](float) {
        if (auto g = weakGuard.lock()) g->removeFromParent();
      },
      kGuardKey, seconds);
}
