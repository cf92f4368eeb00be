/*
 * Checks by plain arithmetic, with no window opened, how a window's size in points and pixels
 * turns into a centred picture and how a touch turns into design units. Window y runs down and
 * design y runs up, so the picture's top-left is {0, 1334} and its bottom-right {750, 0}.
 */
#include "engine/app/Letterbox.h"

#include <gtest/gtest.h>

namespace {
using engine::Letterbox;
using engine::Size;
using engine::Vec2;

constexpr Size kDesign{750, 1334};

// A touch on each corner of the picture lands on that corner of the design, whatever the
// window's shape and pixel density; the picture is centred with bars on the other two sides.
TEST(Letterbox, PictureCornersMapToDesignCornersInEveryWindowShape) {
  // In the wide case the height fits, so the width is 600 * 750 / 1334 = 337.3 and x is 500 -
  // 168.7 = 331.3, which leaves equal bars left and right.
  struct Case {
    const char* shape;
    Size points, pixels;
    float x, y, w, h;  // the picture in pixels
  } cases[] = {
      {"wide", {1000, 600}, {1000, 600}, 500 - 600 * 750.0f / 1334 / 2, 0, 600 * 750.0f / 1334, 600},
      {"tall", {400, 1200}, {400, 1200}, 0, 600 - 400 * 1334.0f / 750 / 2, 400, 400 * 1334.0f / 750},
      {"square", {800, 800}, {800, 800}, 400 - 800 * 750.0f / 1334 / 2, 0, 800 * 750.0f / 1334, 800},
      {"exact", {375, 667}, {375, 667}, 0, 0, 375, 667},
      {"high density wide", {1000, 600}, {2000, 1200}, 1000 - 1200 * 750.0f / 1334 / 2, 0, 1200 * 750.0f / 1334, 1200},
  };
  for (const auto& c : cases) {
    Letterbox box(kDesign, c.points, c.pixels);
    const auto& r = box.pixels();
    EXPECT_NEAR(r.origin.x, c.x, 1e-3) << c.shape;
    EXPECT_NEAR(r.origin.y, c.y, 1e-3) << c.shape;
    EXPECT_NEAR(r.size.width, c.w, 1e-3) << c.shape;
    EXPECT_NEAR(r.size.height, c.h, 1e-3) << c.shape;
    // Corners of the picture, back in window points.
    const float density = c.pixels.width / c.points.width;
    // Touches arrive in points, so pixel values are divided by the density, 2000 / 1000 = 2 in the
    // last case.
    const Vec2 topLeft{c.x / density, c.y / density}, bottomRight{(c.x + c.w) / density, (c.y + c.h) / density};
    EXPECT_NEAR(box.points().origin.x, topLeft.x, 1e-3) << c.shape;
    EXPECT_NEAR(box.points().maxY(), bottomRight.y, 1e-3) << c.shape;
    struct Corner {
      Vec2 point, design;
    } corners[] = {{topLeft, {0, 1334}},
                   {bottomRight, {750, 0}},
                   {{topLeft.x, bottomRight.y}, {0, 0}},
                   {{bottomRight.x, topLeft.y}, {750, 1334}},
                   {{(topLeft.x + bottomRight.x) / 2, (topLeft.y + bottomRight.y) / 2}, {375, 667}}};
    for (const auto& k : corners) {
      const Vec2 d = box.toDesign(k.point);
      EXPECT_NEAR(d.x, k.design.x, 0.01) << c.shape << " at " << k.point.x << "," << k.point.y;
      EXPECT_NEAR(d.y, k.design.y, 0.01) << c.shape << " at " << k.point.x << "," << k.point.y;
    }
  }
}

TEST(Letterbox, TouchesOnTheBarsLandOutsideThePicture) {
  Letterbox wide(kDesign, {1000, 600}, {1000, 600});
  // The picture spans x 331.3 to 668.7, and a touch left of it is not clamped: (5 - 331.3) * 750 /
  // 337.3 is about -726.
  EXPECT_LT(wide.toDesign({5, 300}).x, 0);
  EXPECT_GT(wide.toDesign({995, 300}).x, 750);
  Letterbox tall(kDesign, {400, 1200}, {400, 1200});
  EXPECT_GT(tall.toDesign({200, 5}).y, 1334);
  EXPECT_LT(tall.toDesign({200, 1195}).y, 0);
}
}  // namespace
