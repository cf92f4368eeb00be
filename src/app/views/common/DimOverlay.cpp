/*
 * Builds a half-transparent black layer the size of the visible screen and ties a modal touch
 * listener to it, so the blocking belongs to the overlay node.
 */
#include "app/views/common/DimOverlay.h"

#include "app/Globals.h"
#include "engine/app/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/ui/Layer.h"

namespace {
// 160.65 of 255, the darkening every modal screen shares.
constexpr unsigned char kDimAlpha = 161;
}  // namespace

std::shared_ptr<engine::LayerColor> createDimOverlay() {
  const auto size = director->getVisibleSize();
  auto overlay = engine::LayerColor::create({0, 0, 0, kDimAlpha}, size.width, size.height);
  auto listener = engine::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->setModal(true);
  // A listener swallows just the touches it has claimed, so this must return true for swallowing
  // to work.
  listener->onTouchBegan = [](engine::Touch&) { return true; };
  eventDispatcher->addEventListenerWithSceneGraphPriority(listener, overlay);
  return overlay;
}
