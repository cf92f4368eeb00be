/*
 * Covers the screen with an opaque picture of an advertisement for kSeconds, then calls done and
 * removes itself. Two timers run side by side: a scheduled tick lowers secondsLeft_ and rewrites
 * the caption, while an action sequence decides when the ad ends. Changing the length therefore
 * means changing kSeconds, which feeds both.
 */
#include "app/views/common/SimulatedAd.h"

#include <string>

#include "app/core/AppText.h"
#include "app/views/common/Fonts.h"
#include "app/views/common/TapGuard.h"
#include "engine/app/Director.h"
#include "engine/core/Action.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

namespace {
// The game's night blue, opaque: nothing of the run shows through.
constexpr engine::Color4B kBackground{11, 19, 48, 255};
constexpr float kTitleBelowTop = 230;
constexpr float kCountdownAbove = 230;
constexpr float kTitleFontSize = 56;
constexpr float kCountdownFontSize = 32;
const char* const kTickKey = "adCountdown";
}  // namespace

std::shared_ptr<SimulatedAd> SimulatedAd::create(std::function<void()> done) {
  auto ad = std::make_shared<SimulatedAd>();
  ad->build(std::move(done));
  return ad;
}

void SimulatedAd::build(std::function<void()> done) {
  const auto size = engine::Director::get()->getVisibleSize();
  // Must come before the captions, because addCaption centres them by this content size.
  setContentSize(size);
  addChild(engine::LayerColor::create(kBackground, size.width, size.height));
  addChild(createTapGuard());
  // The game's own title in the middle, where the pause panel may cover it.
  auto title = engine::Sprite::create("Hall/bg_title.png");
  title->setPosition(size.width / 2, size.height / 2);
  addChild(title);
  addCaption("广告", size.height - kTitleBelowTop, kTitleFontSize);
  // countdown_ must be assigned before showSecondsLeft, which writes through it.
  countdown_ = addCaption("", kCountdownAbove, kCountdownFontSize);
  showSecondsLeft();
  // The tick changes just the number shown; it does not end the ad.
  schedule(
      [this](float) {
        --secondsLeft_;
        showSecondsLeft();
      },
      kTickKey, 1, kSeconds - 1);
  // done runs before RemoveSelf, so the ad has not yet removed itself when the callback starts.
  runAction(engine::Sequence::create({engine::DelayTime::create(static_cast<float>(kSeconds)),
                                      engine::CallFunc::create(std::move(done)), engine::RemoveSelf::create()}));
}

// A line of text on the tip picture, centred across the screen.
std::shared_ptr<engine::Label> SimulatedAd::addCaption(const std::string& text, float y, float size) {
  auto plate = engine::Sprite::create("Common/bg_common_tip.png");
  plate->setPosition(getContentSize().width / 2, y);
  addChild(plate);
  auto label = engine::Label::createWithSystemFont(appText::say(text), kSystemFont, size);
  // The label is the plate's child, so its place is the middle of the plate and not of the screen.
  label->setPosition(plate->getContentSize().width / 2, plate->getContentSize().height / 2);
  plate->addChild(label);
  return label;
}

// Reads secondsLeft_ without changing it, so it serves both the first display and the ticks.
void SimulatedAd::showSecondsLeft() { countdown_->setString(appText::secondsUntilBack(secondsLeft_)); }
