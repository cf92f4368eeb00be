#include "app/views/common/ModalLayer.h"

#include "app/Globals.h"
#include "app/core/WindowUtil.h"
#include "engine/app/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/ui/Sprite.h"

void ModalLayer::initModal(const std::string& panelPicture) {
  const engine::Size size = getContentSize();
  auto shade = engine::LayerColor::create({0, 0, 0, 255}, size.width, size.height);
  shade->setOpacity(kShadeOpacity);
  addChild(shade);

  backGround = engine::Sprite::create(panelPicture);
  backGround->setPosition(size.width / 2, size.height / 2);
  backGround->setScale(windowUtil ? windowUtil->getWindowScaleFit() : 1.0f);
  addChild(backGround);

  touchGuard_ = engine::EventListenerTouchOneByOne::create();
  touchGuard_->setSwallowTouches(true);
  touchGuard_->onTouchBegan = [](engine::Touch&) { return true; };
  engine::Director::get()->getEventDispatcher().addEventListenerWithSceneGraphPriority(touchGuard_, self());
}
