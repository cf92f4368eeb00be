#include "app/core/WindowUtil.h"

#include <algorithm>

#include "engine/app/Director.h"

float WindowUtil::getWindowScaleFit() const {
  auto* d = engine::Director::get();
  if (!d) return 1;
  // Layouts are in design units whatever the window's pixels: what matters is how much of the
  // 750 x 1334 design picture the visible frame holds.
  engine::Size visible = d->getVisibleSize();
  return std::min(visible.width / engine::Director::kDesignWidth, visible.height / engine::Director::kDesignHeight);
}
