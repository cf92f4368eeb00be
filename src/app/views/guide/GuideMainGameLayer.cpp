/*
 * Shows one guide picture and turns a finished touch into an app event; what comes next is left to
 * whoever listens for it.
 */
#include "app/views/guide/GuideMainGameLayer.h"

#include "app/Globals.h"
#include "app/core/AppEvent.h"
#include "engine/app/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/ui/Sprite.h"

std::shared_ptr<GuideMainGameLayer> GuideMainGameLayer::create(const std::string& picture) {
  auto layer = std::make_shared<GuideMainGameLayer>();
  layer->build(picture);
  return layer;
}

void GuideMainGameLayer::build(const std::string& picture) {
  const auto size = engine::Director::get()->getVisibleSize();
  auto sprite = engine::Sprite::create(picture);
  sprite->setAnchorPoint({0, 0});
  const float height = sprite->getContentSize().height;
  // Only the height is fitted, so the width keeps its own scale; the test avoids dividing by zero.
  if (height > 0) sprite->setScaleY(size.height / height);
  addChild(sprite);

  listener_ = engine::EventListenerTouchOneByOne::create();
  listener_->setSwallowTouches(true);
  // Returning true claims the touch; without it onTouchEnded would not be called for that touch.
  listener_->onTouchBegan = [](engine::Touch&) { return true; };
  listener_->onTouchEnded = [](engine::Touch&) {
    eventDispatcher->dispatchCustomEvent(AppEvent::NTF_SWITCH_NEXT_GUIDELAYER);
  };
  engine::Director::get()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_, sprite);
}
