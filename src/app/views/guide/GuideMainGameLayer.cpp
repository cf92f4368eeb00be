#include "app/views/guide/GuideMainGameLayer.h"

#include "GameSettings.h"
#include "app/Globals.h"
#include "app/core/AppEvent.h"
#include "app/views/common/FitWidth.h"
#include "app/views/guide/GuideKeysRow.h"
#include "engine/app/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/TargetPlatform.h"
#include "engine/ui/Sprite.h"

namespace {
// Share of the screen's height, from the bottom, at which the desktop's keys row sits.
constexpr float kKeysRowHeight = 0.164f;
constexpr float kKeysRowMargin = 24;
}  // namespace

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
  if (height > 0) sprite->setScaleY(size.height / height);
  addChild(sprite);
  if (engine::getTargetPlatform() == engine::TargetPlatform::Desktop) {
    // Between the picture's stars and its last line, where a phone's guide says nothing more.
    const auto& controls = gameSettings().controls;
    auto keys = GuideKeysRow::create(controls.invert ? controls.right : controls.left,
                                     controls.invert ? controls.left : controls.right);
    keys->setPosition(size.width / 2, size.height * kKeysRowHeight);
    // Long key names ("Keypad 4") still fit across.
    fitWidth(*keys, size.width - 2 * kKeysRowMargin);
    addChild(keys);
  }

  listener_ = engine::EventListenerTouchOneByOne::create();
  listener_->setSwallowTouches(true);
  listener_->setModal(true);
  listener_->onTouchBegan = [](engine::Touch&) { return true; };
  listener_->onTouchEnded = [](engine::Touch&) {
    eventDispatcher->dispatchCustomEvent(AppEvent::NTF_SWITCH_NEXT_GUIDELAYER);
  };
  eventDispatcher->addEventListenerWithSceneGraphPriority(listener_, sprite);
}
