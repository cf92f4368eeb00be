#include "app/views/login/IntroduceLayer.h"

#include "engine/app/Director.h"
#include "engine/core/Action.h"
#include "engine/platform/TargetPlatform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/VideoPlayer.h"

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
  runAction(engine::Sequence::create({engine::DelayTime::create(kStillSeconds), engine::FadeOut::create(kFadeSeconds),
                                      engine::CallFunc::create([this] { finish(); })}));
}

void IntroduceLayer::buildLogoClip() {
  const auto size = engine::Director::get()->getVisibleSize();
  auto player = engine::VideoPlayer::create();
  player->setPosition(size.width / 2, size.height / 2);
  player->setContentSize(size);
  player->setFileName("Hall/logo.mp4");
  player->addEventListener([this, started = false](engine::VideoPlayer&, engine::VideoPlayer::Event e) mutable {
    using Event = engine::VideoPlayer::Event;
    if (e == Event::Playing) started = true;
    // A clip that cannot be played at all stops before it starts: go on rather than leave the
    // player on the logo for good. Pauses and later stops change nothing.
    if (e == Event::Completed || (e == Event::Stopped && !started)) finish();
  });
  player->setVisible(true);
  addChild(player);
  player->play();
}

void IntroduceLayer::finish() {
  if (!onFinished_) return;
  auto done = std::move(onFinished_);
  onFinished_ = nullptr;
  done();
}
