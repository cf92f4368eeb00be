// The eleven paper planes, drawn so that each silhouette is exactly the convex hull that the run uses
// as the plane's body, plus the looping auras of the four top planes.

#include "Families.h"
#include "Shapes.h"
#include "Widgets.h"
#include "config/PlaneBody.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace assetgen {
namespace {

struct PlaneLook {
  int width, height;
  Rgba light, dark, accent;
};

// Picture sizes are chosen so that every fixed offset of the body outlines lies inside the picture.
const PlaneLook kPlanes[11] = {
    {150, 180, hex(0xffffff), hex(0xb8c7e0), hex(0x5ec8ff)},  // 1 classic paper
    {230, 200, hex(0xd8f1ff), hex(0x5aa8e8), hex(0xffffff)},  // 2 sky glider
    {160, 170, hex(0xeaffc8), hex(0x6ac23a), hex(0x1f6a2a)},  // 3 leaf dart
    {170, 190, hex(0xffe4c2), hex(0xf0802a), hex(0xffffff)},  // 4 sunset
    {170, 180, hex(0xffe0ee), hex(0xe86aa0), hex(0x8a2a5a)},  // 5 blossom
    {180, 190, hex(0xe8dcff), hex(0x8a62e0), hex(0xffd24a)},  // 6 twilight
    {190, 200, hex(0xffffff), hex(0xe03a3a), hex(0xffd24a)},  // 7 comet
    {200, 210, hex(0xfff4c0), hex(0xe0a020), hex(0xffffff)},  // 8 golden wing
    {200, 200, hex(0xc8fff6), hex(0x1a8a8a), hex(0x0b2a3a)},  // 9 tide
    {200, 210, hex(0xf0fbff), hex(0x7ab8ff), hex(0xff9ad8)},  // 10 ice crystal
    {220, 220, hex(0x5a5a7a), hex(0x15152a), hex(0x5ef2ff)},  // 11 night hawk
};

// Height of the exhaust above the picture's lower edge, where the flame hangs.
double exhaustHeight(int type) { return type == 1 ? 60 : type == 3 ? 20 : 40; }

// The body outline in the picture's centre frame, y up, in drawing order round its centre (the
// body is the convex hull of these points, so ordering by angle gives its outline).
std::vector<Point> bodyOutline(int type, double w, double h) {
  std::vector<Point> points;
  for (auto p : planeBodyPoints(type, w, h)) points.push_back({p.x, p.y});
  double cx = 0, cy = 0;
  for (Point p : points) {
    cx += p.x / points.size();
    cy += p.y / points.size();
  }
  std::sort(points.begin(), points.end(),
            [&](Point a, Point b) { return std::atan2(a.y - cy, a.x - cx) < std::atan2(b.y - cy, b.x - cx); });
  return points;
}

}  // namespace

Canvas drawPlane(int type) {
  const PlaneLook& look = kPlanes[type - 1];
  double w = look.width, h = look.height;
  Canvas c(look.width, look.height);
  cairo_t* cr = c.cr();
  std::vector<Point> outline;
  for (Point p : bodyOutline(type, w, h)) outline.push_back({w / 2 + p.x, h / 2 - p.y});

  cairo_save(cr);
  polygonPath(cr, outline);
  cairo_clip(cr);
  // The fold: the left half catches the light, the right half is in shade.
  cairo_rectangle(cr, 0, 0, w / 2, h);
  fillVertical(cr, 0, h, look.light, look.light.mix(look.dark, 0.35));
  cairo_rectangle(cr, w / 2, 0, w / 2, h);
  fillVertical(cr, 0, h, look.light.mix(look.dark, 0.55), look.dark);
  // Livery: a band across the wings and a tip colour.
  cairo_move_to(cr, 0, h * 0.62);
  cairo_line_to(cr, w, h * 0.62);
  setColor(cr, look.accent.withAlpha(0.75));
  cairo_set_line_width(cr, h * 0.07);
  cairo_stroke(cr);
  cairo_arc(cr, w / 2, 0, h * 0.16, 0, 2 * M_PI);
  setColor(cr, look.accent.withAlpha(0.6));
  cairo_fill(cr);
  // Creases from the nose towards the trailing corners.
  Point nose = outline[0];
  for (const Point& p : outline) {
    if (p.y < h * 0.35) continue;
    cairo_move_to(cr, w / 2, nose.y + 6);
    cairo_line_to(cr, w / 2 + (p.x - w / 2) * 0.55, p.y);
  }
  setColor(cr, look.dark.withAlpha(0.5));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_move_to(cr, w / 2, 0);
  cairo_line_to(cr, w / 2, h);
  setColor(cr, look.dark.mix(hex(0x000000), 0.3));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_restore(cr);

  polygonPath(cr, outline);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setColor(cr, look.dark.mix(hex(0x000000), 0.45));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);

  // The exhaust where the flame is hung.
  double ey = h - exhaustHeight(type);
  cairo_arc(cr, w / 2, ey, 9, 0, 2 * M_PI);
  setColor(cr, hex(0x2a2a3a));
  cairo_fill_preserve(cr);
  setColor(cr, look.accent);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_arc(cr, w / 2, ey, 4, 0, 2 * M_PI);
  setColor(cr, hex(0xffb040));
  cairo_fill(cr);
  return c;
}

namespace {

struct AuraLook {
  int frames;
  Rgba core, spark;
};

const AuraLook& auraOf(int type) {
  static const AuraLook looks[4] = {
      {16, hex(0xffd24a), hex(0xfff6c0)},  // 8
      {16, hex(0x3ff0d0), hex(0xd0fff6)},  // 9
      {64, hex(0x9ad8ff), hex(0xffb0e8)},  // 10
      {32, hex(0x5ef2ff), hex(0xff5ad2)},  // 11
  };
  return looks[type - 8];
}

// One frame of a top plane's aura: a ring of swirling arcs and sparks, clear in the middle.
Canvas drawAuraFrame(int type, int frame) {
  const AuraLook& look = auraOf(type);
  const int size = 100;
  Canvas c(size, size);
  cairo_t* cr = c.cr();
  double phase = static_cast<double>(frame - 1) / look.frames;
  double cx = size / 2.0, cy = size / 2.0;
  double pulse = 0.5 + 0.5 * std::sin(2 * M_PI * phase * (type == 10 ? 4 : 1));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  int arcs = type == 9 ? 4 : 3;
  for (int i = 0; i < arcs; ++i) {
    double a = 2 * M_PI * (phase + static_cast<double>(i) / arcs);
    double r = 38 + 4 * pulse;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, a, a + 1.3);
    setColor(cr, look.core.withAlpha(0.25));
    cairo_set_line_width(cr, 9);
    cairo_stroke_preserve(cr);
    setColor(cr, look.core.withAlpha(0.85));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
  for (int i = 0; i < 8; ++i) {
    double a = 2 * M_PI * (i / 8.0 - phase * 1.5);
    double r = 30 + 14 * std::fmod(phase * 3 + i * 0.37, 1.0);
    double sx = cx + r * std::cos(a), sy = cy + r * std::sin(a);
    if (type == 11) sy -= 10 * std::fmod(phase * 2 + i * 0.25, 1.0);
    glowDisc(cr, sx, sy, 4 + 2 * pulse, look.spark.withAlpha(0.9));
  }
  return c;
}

}  // namespace

void addPlanePictures(AssetCatalogue& catalogue) {
  for (int type = 1; type <= 11; ++type) {
    std::string n = std::to_string(type);
    catalogue.addPicture("Air/battle/role_plane" + n + ".png", [type] { return drawPlane(type); });
    // The shop shows the same picture: the sign-in cell hangs its flame at the battle offsets.
    catalogue.addPicture("Shop/role_plane" + n + ".png", [type] { return drawPlane(type); });
  }
  for (int type = 8; type <= 11; ++type) {
    std::string n = std::to_string(type);
    for (int k = 1; k <= auraOf(type).frames; ++k)
      catalogue.addPicture("Air/air_effect/effect_" + n + "/effect_" + n + "_" + std::to_string(k) + ".png",
                           [type, k] { return drawAuraFrame(type, k); });
  }
}

}  // namespace assetgen
