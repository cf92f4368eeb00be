#pragma once
#include "engine/core/Geometry.h"

namespace engine {

// Where a picture of fixed shape sits in a window of any shape: as large as fits, centred, with
// bars on the two other sides. Windows measure in points, their output in pixels (more of them
// on a high-density screen); the picture is placed in pixels so it stays sharp.
class Letterbox {
 public:
  Letterbox(Size design, Size windowPoints, Size outputPixels);
  // The picture's place in output pixels, from the top-left corner.
  const Rect& pixels() const { return pixels_; }
  // The same place in window points.
  Rect points() const;
  // A window point (from its top-left corner) in design units (from the picture's bottom left).
  // Points on the bars land outside 0..design.
  Vec2 toDesign(Vec2 windowPoint) const;

 private:
  Size design_;
  Vec2 pixelsPerPoint_;
  Rect pixels_;
};

}  // namespace engine
