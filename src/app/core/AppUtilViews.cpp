// The view utilities of AppUtil: buttons and animations shared by the screens.
#include "app/core/AppUtil.h"

#include "engine/core/Action.h"
#include "engine/core/Random.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Sprite.h"

namespace {
// Equal channels make a neutral grey, 166 of 255 or about 65% of full white.
constexpr engine::Color3B kPressedGrey{166, 166, 166};
}

std::shared_ptr<engine::MenuItemSprite> AppUtil::getClickGrayButton(const std::string& picture) {
  auto button = std::make_shared<engine::MenuItemSprite>();
  setClickGrayPictures(*button, picture);
  return button;
}

// Two separate sprites are made from the one picture, since the tint set on the pressed one must
// not show on the normal one. Both images are replaced together, so a button that already exists
// can change its picture here too.
void AppUtil::setClickGrayPictures(engine::MenuItemSprite& button, const std::string& picture) {
  auto pressed = engine::Sprite::create(picture);
  pressed->setColor(kPressedGrey);
  button.setNormalImage(engine::Sprite::create(picture));
  button.setSelectedImage(pressed);
}

// The same picture serves both states untinted, so a press brings no grey.
std::shared_ptr<engine::MenuItemSprite> AppUtil::getClickNoGrayBtn(const std::string& picture) {
  return engine::MenuItemSprite::create(engine::Sprite::create(picture), engine::Sprite::create(picture));
}

// One cycle is the wait plus 0.8 seconds of swinging, or 1.0 with a scale, repeated until the
// action is stopped. The last rotation goes back to 0, so the next cycle starts upright.
void AppUtil::doShakeAnimation(const std::shared_ptr<engine::Node>& node, std::optional<float> scale) {
  if (!node) return;
  // Drawn once, before the sequence is built: the node keeps this pause in each cycle, while
  // several nodes may still shake out of step with each other.
  float wait = static_cast<float>(engine::Random::shared().integer(1, 2));
  std::vector<engine::ActionPtr> steps{
      engine::DelayTime::create(wait),    engine::RotateTo::create(0.1f, 15),  engine::RotateTo::create(0.2f, -25),
      engine::RotateTo::create(0.2f, 25), engine::RotateTo::create(0.2f, -15), engine::RotateTo::create(0.1f, 0),
  };
  if (scale) {
    steps.push_back(engine::ScaleTo::create(0.1f, *scale));
    steps.push_back(engine::ScaleTo::create(0.1f, 1));
  }
  node->runAction(engine::RepeatForever::create(engine::Sequence::create(std::move(steps))));
}

// Plays once in 0.4 seconds: up to 1.2, below size to 0.9, then to rest at 1, whatever scale the
// node had before.
void AppUtil::doScaleAction(const std::shared_ptr<engine::Node>& node) {
  if (!node) return;
  node->runAction(engine::Sequence::create(
      {engine::ScaleTo::create(0.1f, 1.2f), engine::ScaleTo::create(0.1f, 0.9f), engine::ScaleTo::create(0.2f, 1)}));
}

// Both ends count: "fly_%d.png" with 1 and 3 gives fly_1.png, fly_2.png and fly_3.png. When
// `first` is above `last` the frame list is empty.
std::shared_ptr<engine::Animation> AppUtil::getAnimationBySpriteFrame(const std::string& pattern, int first, int last,
                                                                      float secondsPerFrame) {
  // The number goes in by plain replacement: the pattern is never used as a printf format.
  std::size_t slot = pattern.find("%d");
  std::vector<std::string> frames;
  for (int n = first; n <= last; ++n) {
    std::string path = pattern;
    // Each turn starts from a fresh copy of the pattern, so `slot` stays right however many digits
    // went in before. A pattern without "%d" repeats one path for the whole range.
    if (slot != std::string::npos) path.replace(slot, 2, std::to_string(n));
    frames.push_back(std::move(path));
  }
  return engine::Animation::create(std::move(frames), secondsPerFrame);
}
