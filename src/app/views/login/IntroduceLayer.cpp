#include "app/views/login/IntroduceLayer.h"

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/platform/TargetPlatform.h"
#include "engine/ui/Sprite.h"

namespace {
bool playsLogoClip() {
  auto p = engine::getTargetPlatform();
  return p == engine::TargetPlatform::Android || p == engine::TargetPlatform::IPhone ||
         p == engine::TargetPlatform::IPad;
}
}  // namespace

std::shared_ptr<IntroduceLayer> IntroduceLayer::create(std::function<void()> onFinished) {
  auto layer = std::make_shared<IntroduceLayer>(std::move(onFinished));
  if (playsLogoClip())
    layer->buildLogoClip();
  else
    layer->buildStillLogo();
  return layer;
}

void IntroduceLayer::buildStillLogo() {
  const auto size = engine::Director::get()->getVisibleSize();
  addChild(engine::LayerColor::create({255, 255, 255, 255}, size.width, size.height));
  auto logo = engine::Sprite::create("Common/logo_com.png");
  logo->setAnchorPoint({0, 0});
  logo->setPosition(0, 0);
  const float height = logo->getContentSize().height;
  if (height > 0) logo->setScaleY(size.height / height);
  addChild(logo);
  // The layer's opacity reaches its children when drawn, so fading the layer fades both.
  runAction(engine::Sequence::create({engine::DelayTime::create(kStillSeconds),
                                      engine::FadeOut::create(kFadeSeconds),
                                      engine::CallFunc::create([this] { finish(); })}));
}

void IntroduceLayer::buildLogoClip() {
  // Filled in with the video player node.
}

void IntroduceLayer::finish() {
  if (!onFinished_) return;
  auto done = std::move(onFinished_);
  onFinished_ = nullptr;
  done();
}
