/*
 * Shows a turning picture and holds back touches while locked. init builds the picture and its
 * listener once; show and hide then switch the picture's visibility, its turning and the
 * listener's swallowing. That swallowing flag doubles as the state isShown reports.
 */
#include "app/views/common/LockingScene.h"

#include <cmath>

#include "app/Globals.h"
#include "engine/app/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/ui/Sprite.h"

std::shared_ptr<LockingScene> LockingScene::create() {
  auto l = std::make_shared<LockingScene>();
  l->init();
  return l;
}

void LockingScene::init() {
  const engine::Size size = director->getVisibleSize();
  picture_ = engine::Sprite::create("Common/bg_loading.png");
  picture_->setPosition(size.width / 2, size.height / 2);
  addChild(picture_);
  listener_ = engine::EventListenerTouchOneByOne::create();
  listener_->onTouchBegan = [](engine::Touch&) { return true; };
  listener_->setModal(true);
  eventDispatcher->addEventListenerWithSceneGraphPriority(listener_, self());
}

void LockingScene::show() {
  picture_->setVisible(true);
  // The sprite runs the action that holds this callback, so a strong pointer here could keep the
  // sprite alive through its own action.
  std::weak_ptr<engine::Sprite> weak = picture_;
  auto turn = engine::CallFunc::create([weak] {
    // The angle wraps at a full turn: 354 + 6 becomes 0.
    if (auto p = weak.lock()) p->setRotation(std::fmod(p->getRotation() + 6, 360.0f));
  });
  picture_->runAction(
      engine::RepeatForever::create(engine::Sequence::create({engine::DelayTime::create(1.0f / 60), turn})));
  listener_->setSwallowTouches(true);
}

void LockingScene::hide() {
  picture_->setVisible(false);
  // Without this the turning would go on unseen and the next show would add to it.
  picture_->stopAllActions();
  listener_->setSwallowTouches(false);
}

bool LockingScene::isShown() const { return listener_->isSwallowTouches(); }
