/*
 * Lays out key caps and captions from left to right, starting at x 0. build places the left side,
 * hands the x where it ends to the right side, and takes the last x as the row's width, so the
 * centred anchor covers the whole row. Each key's text is a child of its cap and moves with it.
 */
#include "app/views/guide/GuideKeysRow.h"

#include <algorithm>
#include <cctype>

#include "app/core/AppText.h"
#include "app/views/common/Fonts.h"
#include "engine/ui/Label.h"
#include "engine/ui/Scale9Sprite.h"

namespace {
constexpr const char* kCap = "Guide/key_cap.png";
constexpr float kCapHeight = 64;
constexpr float kCapPadding = 18;
constexpr float kCapGap = 10;
constexpr float kCaptionGap = 14;
constexpr float kSideGap = 56;
constexpr float kKeyFont = 30;
constexpr float kCaptionFont = 34;
// The arrows and letters sit low in their font's box: raised this far, they look centred on the cap.
constexpr float kCapTextRise = 2;
// At most this many keys a side: a long list would run off the screen.
constexpr std::size_t kKeysShown = 3;
constexpr engine::Color3B kKeyInk{16, 32, 74};
constexpr engine::Color3B kCaptionColor{94, 242, 255};
}  // namespace

std::shared_ptr<GuideKeysRow> GuideKeysRow::create(const std::vector<std::string>& leftKeys,
                                                   const std::vector<std::string>& rightKeys) {
  auto row = std::make_shared<GuideKeysRow>();
  row->build(leftKeys, rightKeys);
  return row;
}

std::string GuideKeysRow::capText(const std::string& keyName) {
  std::string lower = keyName;
  // tolower is undefined for negative values other than EOF, and a UTF-8 byte can be negative as a
  // char, hence the cast.
  for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (lower == "left") return "←";
  if (lower == "right") return "→";
  if (lower == "up") return "↑";
  if (lower == "down") return "↓";
  std::string shown = keyName;
  // Longer names keep the spelling they came with.
  if (shown.size() == 1) shown[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(shown[0])));
  return shown;
}

float GuideKeysRow::addSide(const std::vector<std::string>& keys, const std::string& caption, float x) {
  for (std::size_t i = 0; i < std::min(keys.size(), kKeysShown); ++i) {
    auto text = engine::Label::createWithSystemFont(capText(keys[i]), kSystemFont, kKeyFont);
    text->setTextColor(kKeyInk);
    // A text 20 wide needs 20 + 36 = 56, so its cap stays 64 wide; one 100 wide gets 136.
    const float width = std::max(kCapHeight, text->getContentSize().width + 2 * kCapPadding);
    auto cap = engine::Scale9Sprite::create(kCap);
    cap->setPreferredSize({width, kCapHeight});
    cap->setPosition(x + width / 2, kCapHeight / 2);
    text->setPosition(width / 2, kCapHeight / 2 + kCapTextRise);
    cap->addChild(text);
    addChild(cap);
    x += width + kCapGap;
  }
  auto label = engine::Label::createWithSystemFont(appText::say(caption), kSystemFont, kCaptionFont);
  label->setTextColor(kCaptionColor);
  // The loop has already left 10 after the last cap, so 4 more makes the caption's gap of 14.
  x += kCaptionGap - kCapGap;
  label->setPosition(x + label->getContentSize().width / 2, kCapHeight / 2);
  addChild(label);
  return x + label->getContentSize().width;
}

void GuideKeysRow::build(const std::vector<std::string>& leftKeys, const std::vector<std::string>& rightKeys) {
  float x = addSide(leftKeys, "左转", 0);
  x = addSide(rightKeys, "右转", x + kSideGap);
  setAnchorPoint({0.5f, 0.5f});
  setContentSize({x, kCapHeight});
}
