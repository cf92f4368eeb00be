/*
 * Shows a relive button under a digit that counts down once a second, and dispatches an event when
 * the time runs out. init() builds the button before the digit, whose place is worked out from the
 * button's top edge. The timer, leaving the scene and outside callers all end the count through
 * stopCountdown().
 */
#include "app/views/game/GameReliverLayer.h"

#include <nlohmann/json.hpp>
#include <string>

#include "app/Globals.h"
#include "app/core/AppEvent.h"
#include "app/core/WindowUtil.h"
#include "app/views/common/DialogParts.h"
#include "app/views/common/DimOverlay.h"
#include "engine/app/Director.h"
#include "engine/core/Action.h"
#include "engine/core/EventDispatcher.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Sprite.h"

namespace {
constexpr float kDigitGap = 40;
}

std::shared_ptr<GameReliverLayer> GameReliverLayer::create() {
  auto layer = std::make_shared<GameReliverLayer>();
  layer->init();
  return layer;
}

void GameReliverLayer::init() {
  const auto size = engine::Director::get()->getVisibleSize();
  addChild(createDimOverlay());

  // The offer's button is silent.
  reliveButton = addDialogButton(*this, "Reliver/btn_ads.png", nullptr,
                                 {{"className", "GameReliverLayer"}, {"action", "reliverClick"}});
  reliveButton->setScale(windowUtil->getWindowScaleFit());
  reliveButton->setPosition(size.width / 2, size.height / 2);

  countdownDigit = engine::Sprite::create();
  addChild(countdownDigit);
  // The 5 appears at once, before the first firing a second later.
  showDigit();
  counting = true;
  schedule([this](float) { countDown(); }, kCountdownKey, 1.0f);
}

void GameReliverLayer::countDown() {
  --remainingSeconds;
  // The fifth firing brings the count from 1 to 0 and ends the offer, so the digits run from 5 to
  // 1 and no picture for 0 is asked for.
  if (remainingSeconds <= 0) {
    // The timer is stopped before the event goes out, so the lapse is announced once, whatever the
    // listeners do with this layer.
    stopCountdown();
    eventDispatcher->dispatchCustomEvent(AppEvent::NTF_WATCH_INTERSTITIALAD);
    return;
  }
  showDigit();
}

void GameReliverLayer::showDigit() {
  const auto size = engine::Director::get()->getVisibleSize();
  countdownDigit->setTexture("Reliver/" + std::to_string(remainingSeconds) + ".png");
  // The height is scaled because the button is. With its centre at 667 and a scaled height of 100
  // the top is 717, and a digit 60 tall is centred at 717 + 40 + 30 = 787.
  const float buttonTop =
      reliveButton->getPositionY() + reliveButton->getContentSize().height * reliveButton->getScaleY() / 2;
  countdownDigit->setPosition(size.width / 2, buttonTop + kDigitGap + countdownDigit->getContentSize().height / 2);
  // Each digit pops to double size and back within 0.4 seconds; stopping the old pop and resetting
  // the scale gives each the same start.
  countdownDigit->stopAllActions();
  countdownDigit->setScale(1);
  countdownDigit->runAction(
      engine::Sequence::create({engine::ScaleTo::create(0.1f, 2), engine::ScaleTo::create(0.3f, 1)}));
}

void GameReliverLayer::stopCountdown() {
  counting = false;
  unschedule(kCountdownKey);
}

void GameReliverLayer::onExit() {
  // Ends the count with the layer's time on screen, so no lapse is announced for an offer that has
  // been taken away.
  stopCountdown();
  engine::Layer::onExit();
}
