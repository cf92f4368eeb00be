#include "app/views/common/CommonTip.h"

#include <nlohmann/json.hpp>

#include "app/core/AppText.h"
#include "app/views/common/Fonts.h"
#include "engine/app/Director.h"
#include "engine/core/Trace.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

namespace {
// A text wider than the picture gets a background this many times its own width.
constexpr float kLongTextRoom = 1.2f;
}  // namespace

std::shared_ptr<CommonTip> CommonTip::create(const std::string& text, std::optional<engine::Color3B> color) {
  auto tip = std::make_shared<CommonTip>();
  const std::string& shown = appText::say(text);
  tip->init(shown, color.value_or(engine::Color3B{255, 255, 255}));
  engine::Trace::emit("tip", {{"text", shown}});
  return tip;
}

void CommonTip::init(const std::string& text, engine::Color3B color) {
  engine::Size size = engine::Director::get()->getVisibleSize();
  engine::Vec2 at{size.width / 2, size.height - kBelowTop};

  label_ = engine::Label::createWithSystemFont(text, kSystemFont, kFontSize);
  label_->setTextColor(color);
  label_->setPosition(at);
  addChild(label_, 1);

  background_ = engine::Sprite::create("Common/bg_common_tip.png");
  background_->setPosition(at);
  float labelWidth = label_->getContentSize().width;
  float pictureWidth = background_->getContentSize().width;
  // Long texts get a wider background with some margin; short ones keep the picture as drawn.
  if (pictureWidth > 0 && labelWidth >= pictureWidth) background_->setScaleX(labelWidth / pictureWidth * kLongTextRoom);
  addChild(background_, 0);

  runAction(engine::Sequence::create({
      engine::DelayTime::create(2),
      engine::Spawn::create({engine::MoveBy::create(1, {0, kRise}), engine::FadeOut::create(1)}),
      engine::RemoveSelf::create(),
  }));
}
