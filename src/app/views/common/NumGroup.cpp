/*
 * Places digit sprites side by side, advancing by each picture's own width, and sizes the node to
 * the result.
 */
#include "app/views/common/NumGroup.h"

#include <algorithm>
#include <cmath>

#include "app/views/common/DigitPictures.h"
#include "engine/ui/Sprite.h"

std::shared_ptr<NumGroup> NumGroup::create(double value, const std::string& prefix, float spacing) {
  auto g = std::make_shared<NumGroup>();
  g->build(static_cast<long long>(std::trunc(value)), prefix, spacing);
  return g;
}

void NumGroup::build(long long value, const std::string& prefix, float spacing) {
  float x = 0, height = 0;
  for (int d : DecimalDigits(value)) {
    auto digit = engine::Sprite::create(digitPicturePath(prefix, d));
    digit->setAnchorPoint({0, 0});
    digit->setPosition(x, 0);
    addChild(digit);
    // The spacing follows the last digit too: two 30-wide digits at spacing -10 give a width of
    // 40, not 50.
    x += digit->getContentSize().width + spacing;
    height = std::max(height, digit->getContentSize().height);
  }
  setContentSize({x, height});
}
