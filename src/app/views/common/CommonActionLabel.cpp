/*
 * Keeps one sprite per decimal digit, indexed from the units digit, and swaps just the sprites
 * whose digit or picture prefix differs from what is on display. An update splits the number,
 * replaces or appends sprites, drops leftover ones, lays the row out again and may end in a pulse.
 * digits_ and shown_ run in parallel, so they must grow and shrink together.
 */
#include "app/views/common/CommonActionLabel.h"

#include <algorithm>

#include "app/views/common/DigitPictures.h"
#include "engine/core/Action.h"
#include "engine/ui/Sprite.h"

namespace {
const int kPulseTag = 0x5055;
}

std::shared_ptr<CommonActionLabel> CommonActionLabel::create(long long value, const std::string& prefix) {
  auto l = std::make_shared<CommonActionLabel>();
  l->updateCurrNumLabel(value, prefix);
  return l;
}

void CommonActionLabel::updateCurrNumLabel(long long value, const std::string& prefix) {
  // Asked every frame; the pictures change only with the number.
  if (!digits_.empty() && value == value_ && shown_.front().prefix == prefix) return;
  const DecimalDigits number(value);
  const std::size_t count = number.size();
  auto digitAt = [&](std::size_t pos) { return number[count - 1 - pos]; };  // by position from the units digit
  bool created = digits_.empty();
  bool gainedPosition = count > digits_.size();
  bool raisedAboveUnits = false;

  for (std::size_t pos = 0; pos < count; ++pos) {
    const int digit = digitAt(pos);
    bool isNew = pos >= digits_.size();
    if (!isNew && shown_[pos].digit == digit && shown_[pos].prefix == prefix) continue;
    // Position 0 is left out, so 109 to 110 pulses (tens 0 to 1) while 110 to 111 does not. 199 to
    // 200 pulses through the hundreds although the tens fall.
    if (!isNew && pos > 0 && digit > shown_[pos].digit) raisedAboveUnits = true;
    auto sprite = engine::Sprite::create(digitPicturePath(prefix, digit));
    if (isNew) {
      digits_.push_back(sprite);
      shown_.push_back({});
    } else {
      removeChild(digits_[pos]);
      digits_[pos] = sprite;
    }
    shown_[pos] = {digit, prefix};
    addChild(sprite);
  }
  // A number that lost digits drops their pictures.
  while (digits_.size() > count) {
    removeChild(digits_.back());
    digits_.pop_back();
    shown_.pop_back();
  }
  value_ = value;
  layout();
  // On the first fill every position counts as gained, so created keeps a fresh label from
  // pulsing.
  if (!created && (gainedPosition || raisedAboveUnits)) pulse();
}

void CommonActionLabel::layout() {
  float width = 0, height = 0;
  for (auto& d : digits_) {
    width += d->getContentSize().width;
    height = std::max(height, d->getContentSize().height);
  }
  // Most significant digit at the left, each centred in its own width.
  float x = 0;
  for (auto it = digits_.rbegin(); it != digits_.rend(); ++it) {
    float w = (*it)->getContentSize().width;
    (*it)->setAnchorPoint({0.5f, 0.5f});
    (*it)->setPosition(x + w / 2, height / 2);
    x += w;
  }
  setContentSize({width, height});
}

void CommonActionLabel::pulse() {
  for (auto& d : digits_) {
    // An update can arrive within the 0.4 s of a running pulse. Stopping it and resetting the
    // scale keeps two pulses from working on one sprite.
    d->stopActionByTag(kPulseTag);
    d->setScale(1);
    auto a = engine::Sequence::create({engine::ScaleTo::create(0.2f, 1.5f), engine::ScaleTo::create(0.2f, 1.0f)});
    a->setTag(kPulseTag);
    d->runAction(a);
  }
}
