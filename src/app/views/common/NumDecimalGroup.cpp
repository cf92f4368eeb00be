/*
 * Composes a one-decimal number from two NumGroups with a point picture between them, carrying a
 * running x from part to part. The decimal is cut, not rounded: 2.39 shows as 2.3.
 */
#include "app/views/common/NumDecimalGroup.h"

#include <cmath>

#include "app/views/common/NumGroup.h"
#include "engine/ui/Sprite.h"

namespace {
// The point picture's bottom and the leading picture's above the digits' baseline.
constexpr float kPointRise = 5;
constexpr float kLeadingRise = 8;
}  // namespace

std::shared_ptr<NumDecimalGroup> NumDecimalGroup::create(const std::string& leadingPath, double value, int,
                                                         const std::string& prefix, float spacing) {
  auto g = std::make_shared<NumDecimalGroup>();
  g->build(leadingPath, value, prefix, spacing);
  return g;
}

int NumDecimalGroup::firstDecimalDigit(double value) {
  value = std::fabs(value);
  double whole = std::trunc(value);
  // 1.2 - 1 is stored just under 0.2, so ten times it would truncate to 1; the added 1e-12 lifts
  // it to 2.
  return static_cast<int>(std::trunc(10 * (value - whole) + 1e-12));
}

void NumDecimalGroup::build(const std::string& leadingPath, double value, const std::string& prefix, float spacing) {
  auto whole = NumGroup::create(std::trunc(value), prefix, spacing);
  whole->setPosition(0, 0);
  addChild(whole);
  float x = whole->getContentSize().width;

  auto point = engine::Sprite::create(prefix + "dian.png");
  point->setAnchorPoint({0, 0});
  point->setPosition(x, kPointRise);
  addChild(point);
  x += point->getContentSize().width + spacing;

  // No spacing is passed, since NumGroup would add it after this single digit and change the
  // width.
  auto decimal = NumGroup::create(firstDecimalDigit(value), prefix);
  decimal->setPosition(x, 0);
  addChild(decimal);
  x += decimal->getContentSize().width;

  if (!leadingPath.empty()) {
    auto leading = engine::Sprite::create(leadingPath);
    leading->setAnchorPoint({1, 0});
    leading->setPosition(0, kLeadingRise);
    addChild(leading);
    x += leading->getContentSize().width;
  }
  // The width includes the leading picture although it lies left of 0: a 40-wide one beside 100
  // units of number gives 140, drawn from -40 to 100.
  setContentSize({x, decimal->getContentSize().height});
}
