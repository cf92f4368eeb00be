#include "app/core/WindowUtil.h"

#include <algorithm>

#include "engine/app/Director.h"

float WindowUtil::getWindowScaleFit() const {
  auto* d = engine::Director::get();
  if (!d) return 1;
  engine::Size frame = d->getFrameSize();
  return std::min(frame.width / engine::Director::kDesignWidth, frame.height / engine::Director::kDesignHeight);
}
