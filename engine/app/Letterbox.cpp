/*
 * The constructor fixes the picture's pixel rectangle and the pixels per point, and both
 * conversions derive from those, so a resized window needs a new Letterbox.
 */
#include "engine/app/Letterbox.h"

#include <algorithm>

namespace engine {

Letterbox::Letterbox(Size design, Size points, Size output)
    : design_(design),
      pixelsPerPoint_(points.width > 0 ? output.width / points.width : 1,
                      points.height > 0 ? output.height / points.height : 1) {
  // The tighter axis decides: a 750 by 1000 design in 1500 by 1000 pixels gets scale 1 and bars of
  // 375 left and right.
  const float scale = std::min(output.width / design.width, output.height / design.height);
  const float w = design.width * scale, h = design.height * scale;
  pixels_ = Rect((output.width - w) / 2, (output.height - h) / 2, w, h);
}

Rect Letterbox::points() const {
  return Rect(pixels_.origin.x / pixelsPerPoint_.x, pixels_.origin.y / pixelsPerPoint_.y,
              pixels_.size.width / pixelsPerPoint_.x, pixels_.size.height / pixelsPerPoint_.y);
}

Vec2 Letterbox::toDesign(Vec2 p) const {
  const float scale = pixels_.size.width / design_.width;
  const float px = p.x * pixelsPerPoint_.x - pixels_.origin.x, py = p.y * pixelsPerPoint_.y - pixels_.origin.y;
  // Window y grows downwards and design y upwards, hence the flip.
  return {px / scale, design_.height - py / scale};
}

}  // namespace engine
