// What the course is made of: glowing wall stones, traps, pickups, flames, the turn hint and the four
// maps with their three seamless layers each.

#include "Families.h"
#include "Shapes.h"
#include "Text.h"
#include "Widgets.h"

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace assetgen {
namespace {

// These are both the size of the map layers and the period at which they repeat, so wrapped() and
// the speed stripes shift their copies by exactly these amounts.
constexpr int kScreenW = 750;
constexpr int kScreenH = 1334;

// ---- wall stones -------------------------------------------------------------------------------

Canvas drawStone(int k) {
  const int w = 70, h = 66;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  // The seed depends only on k, so a stone keeps its shape from one run to the next while the
  // three stones differ from each other.
  std::mt19937 rng(100 + k);
  std::uniform_real_distribution<double> jitter(-5, 5);
  std::vector<Point> rim;
  // k runs from 1 to 3, giving 8 to 10 corners. The horizontal radius is 29 and the vertical one
  // 27, each varied by up to 5, so the rim points stay inside the 70 by 66 canvas.
  int corners = 7 + k;
  for (int i = 0; i < corners; ++i) {
    double a = 2 * M_PI * i / corners;
    rim.push_back(
        {w / 2.0 + (w / 2.0 - 6 + jitter(rng)) * std::cos(a), h / 2.0 + (h / 2.0 - 6 + jitter(rng)) * std::sin(a)});
  }
  polygonPath(cr, rim);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  strokeGlow(cr, hex(0x5ef2ff, 0.9), 12, 4);
  fillRadial(cr, w * 0.4, h * 0.35, w * 0.7, hex(0x5a6aa8), hex(0x1a2150), true);
  strokeKeep(cr, hex(0xaef8ff), 2.5);
  // Drops the rim from the path, or the stroke further down would draw it again in the crack
  // colour.
  cairo_new_path(cr);
  // Glowing cracks.
  for (int i = 0; i < 2; ++i) {
    // A crack starts within 15 pixels of the centre on each axis and takes three steps of at most
    // 12. Both cracks are gathered in one path and stroked once, so a crossing does not come out
    // brighter.
    cairo_move_to(cr, w / 2.0 + jitter(rng) * 3, h / 2.0 + jitter(rng) * 3);
    for (int s = 0; s < 3; ++s) cairo_rel_line_to(cr, jitter(rng) * 2.4, jitter(rng) * 2.4);
  }
  setColor(cr, hex(0x8ff8ff, 0.85));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  return c;
}

// ---- traps -------------------------------------------------------------------------------------

Canvas drawDart() {  // a throwing star; its body is the inscribed circle
  const int s = 90;
  Canvas c(s, s);
  cairo_t* cr = c.cr();
  // The pale star goes down first with 45 as its last argument and the red one after it with 0, so
  // red covers pale where the two overlap.
  starPath(cr, s / 2.0, s / 2.0, s / 2.0 - 1, s * 0.16, 4, 45);
  fillRadial(cr, s / 2.0, s / 2.0, s / 2.0, hex(0xf0f4ff), hex(0x7a8298), true);
  strokeKeep(cr, hex(0x2a2e3a), 3);
  cairo_new_path(cr);
  starPath(cr, s / 2.0, s / 2.0, s / 2.0 - 1, s * 0.16, 4, 0);
  fillRadial(cr, s / 2.0, s / 2.0, s / 2.0, hex(0xff6a5a), hex(0x9a1a1a), true);
  strokeKeep(cr, hex(0x3a0a0a), 3);
  // A fresh path keeps the hub's arc from being joined to the star's outline, which would fill the
  // whole star dark.
  cairo_new_path(cr);
  cairo_arc(cr, s / 2.0, s / 2.0, 9, 0, 2 * M_PI);
  setColor(cr, hex(0x1a1a24));
  cairo_fill(cr);
  return c;
}

Canvas drawTrack() {  // the rail of the track trap
  Canvas c(220, 40);
  cairo_t* cr = c.cr();
  roundedRect(cr, 2, 12, 216, 16, 8);
  fillVertical(cr, 12, 28, hex(0xd0d6e6), hex(0x5a6278), true);
  strokeKeep(cr, hex(0x22263a), 2);
  cairo_new_path(cr);
  // Eight ties fit, at x = 16, 44 and so on up to 212; the last one ends exactly at the right
  // edge, 220.
  for (int x = 16; x < 220; x += 28) {
    cairo_rectangle(cr, x, 4, 8, 32);
    setColor(cr, hex(0xff5a3a));
    cairo_fill(cr);
  }
  return c;
}

// Rocky body in the lower left, the tail streaming to the upper right: the body outline of the
// meteor reaches from (-97, -87) to (105, 92) around the centre.
Canvas drawMeteor() {
  const int w = 214, h = 186;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  // Takes offsets from the centre with y pointing up, while Cairo's y points down: at(-53, -50) is
  // (54, 143) on the canvas, in the lower left.
  auto at = [&](double x, double y) { return Point{w / 2.0 + x, h / 2.0 - y}; };
  Point head = at(-53, -50), tip = at(105, 92);
  cairo_pattern_t* tail = cairo_pattern_create_linear(head.x, head.y, tip.x, tip.y);
  cairo_pattern_add_color_stop_rgba(tail, 0, 1, 0.85, 0.4, 0.95);
  cairo_pattern_add_color_stop_rgba(tail, 0.5, 1, 0.45, 0.15, 0.6);
  cairo_pattern_add_color_stop_rgba(tail, 1, 1, 0.3, 0.1, 0);
  // The tail runs from the rim of the head to the tip; the head fills the lower-left corner.
  polygonPath(cr, {at(-97, -13), at(-70, -10), tip, at(-8, -60), at(-8, -87)});
  cairo_set_source(cr, tail);
  cairo_fill(cr);
  // The context holds its own reference to its source, so this only releases the one taken at
  // creation.
  cairo_pattern_destroy(tail);
  // The glow and the head come after the tail, so they hide the blunt end where it starts.
  glowDisc(cr, head.x, head.y, 56, hex(0xffb040, 0.7));
  cairo_arc(cr, head.x, head.y, 44, 0, 2 * M_PI);
  fillRadial(cr, head.x - 12, head.y - 12, 56, hex(0xb07050), hex(0x3a1a10), true);
  strokeKeep(cr, hex(0xffd080), 3);
  cairo_new_path(cr);
  // Crater offsets are in canvas pixels with y pointing down, unlike those given to at(), so (-12,
  // 6) lies to the lower left of the head's centre.
  for (Point crater : {Point{-12, 6}, Point{10, -8}, Point{4, 14}}) {
    cairo_arc(cr, head.x + crater.x, head.y + crater.y, 6, 0, 2 * M_PI);
    setColor(cr, hex(0x2a1008, 0.7));
    cairo_fill(cr);
  }
  return c;
}

Canvas drawRock(int w, int h, bool round, std::uint32_t seed) {
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> jitter(-0.08, 0.08);
  std::vector<Point> rim;
  // Fourteen corners read as a circle; eight are spread over the edges of the box below.
  int corners = round ? 14 : 8;
  for (int i = 0; i < corners; ++i) {
    double a = 2 * M_PI * i / corners + M_PI / corners;
    double cx = std::cos(a), cy = std::sin(a);
    if (!round) {  // fill the box: push the corners out to the edges
      // Dividing by the larger component moves a point from the unit circle to the unit square: at
      // 22.5 degrees (0.92, 0.38) becomes (1, 0.41). The eight points then make a box with its
      // corners cut off.
      double m = std::max(std::abs(cx), std::abs(cy));
      cx /= m;
      cy /= m;
    }
    // The factor runs from 0.92 to 1 for a round rock and from 0.88 to 1.04 for a square one. The
    // cap at 1 below keeps the rim 3 pixels inside the canvas, which leaves room for half of the
    // 4-pixel outline.
    double r = 0.96 + (round ? jitter(rng) * 0.5 : jitter(rng));
    rim.push_back({w / 2.0 + (w / 2.0 - 3) * cx * std::min(1.0, r), h / 2.0 + (h / 2.0 - 3) * cy * std::min(1.0, r)});
  }
  polygonPath(cr, rim);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  fillRadial(cr, w * 0.35, h * 0.3, std::max(w, h) * 0.8, hex(0x9a8a9a), hex(0x2a1e30), true);
  strokeKeep(cr, hex(0xff6a3a), 4);
  cairo_new_path(cr);
  std::uniform_real_distribution<double> px(0.25, 0.75);
  // Pit centres stay in the middle half of the box, and the pit radius follows the shorter side,
  // so a long rock does not get oversized pits.
  for (int i = 0; i < 4; ++i) {
    cairo_arc(cr, w * px(rng), h * px(rng), std::min(w, h) * 0.08, 0, 2 * M_PI);
    setColor(cr, hex(0x1a1020, 0.6));
    cairo_fill(cr);
  }
  // A hot seam so the trap reads as dangerous against the stone walls.
  cairo_move_to(cr, w * 0.2, h * 0.55);
  cairo_curve_to(cr, w * 0.4, h * 0.4, w * 0.6, h * 0.7, w * 0.82, h * 0.45);
  setColor(cr, hex(0xffa040, 0.9));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  return c;
}

// Spike: the body is the triangle from the wall side to the point.
Canvas drawSpike(bool pointsRight) {
  const int w = 90, h = 70;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  // Only these two x values differ between the directions. The outline, the gradient and the
  // centre line are all built from them, so the reddish end of the gradient stays at the point
  // either way.
  double base = pointsRight ? 0 : w, tip = pointsRight ? w : 0;
  polygonPath(cr, {{base, 0}, {tip, h / 2.0}, {base, static_cast<double>(h)}});
  cairo_pattern_t* p = cairo_pattern_create_linear(base, 0, tip, 0);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.35, 0.38, 0.48);
  cairo_pattern_add_color_stop_rgb(p, 0.7, 0.85, 0.88, 0.95);
  cairo_pattern_add_color_stop_rgb(p, 1, 1, 0.35, 0.3);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  strokeKeep(cr, hex(0x1a1c28), 3);
  // Without this the pale centre-line stroke would also run around the triangle.
  cairo_new_path(cr);
  cairo_move_to(cr, base, h / 2.0);
  cairo_line_to(cr, tip, h / 2.0);
  setColor(cr, hex(0xffffff, 0.5));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  return c;
}

// Cannon: the barrel points into the channel, away from its wall.
Canvas drawCannon(bool firesRight) {
  const int w = 100, h = 70;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  cairo_save(cr);
  // Mirrors the drawing by sending x to 100 - x, so the barrel at 40 to 98 lands at 2 to 60. The
  // shift must come before the flip, or the picture would fall outside the canvas.
  if (!firesRight) {
    cairo_translate(cr, w, 0);
    cairo_scale(cr, -1, 1);
  }
  roundedRect(cr, 2, 8, 52, 54, 10);
  fillVertical(cr, 8, 62, hex(0x7a8298), hex(0x2a2e3e), true);
  strokeKeep(cr, hex(0x101018), 3);
  cairo_new_path(cr);
  roundedRect(cr, 40, 20, 58, 30, 6);
  fillVertical(cr, 20, 50, hex(0xc8cee0), hex(0x4a5064), true);
  strokeKeep(cr, hex(0x101018), 3);
  cairo_new_path(cr);
  // The red muzzle band is 34 high against the barrel's 30, so it stands out by 2 pixels above and
  // below.
  cairo_rectangle(cr, 86, 18, 10, 34);
  setColor(cr, hex(0xe03a3a));
  cairo_fill(cr);
  cairo_arc(cr, 28, 35, 10, 0, 2 * M_PI);
  setColor(cr, hex(0xffb040));
  cairo_fill(cr);
  cairo_restore(cr);
  return c;
}

Canvas drawMissile(bool facesRight) {
  const int w = 72, h = 26;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  cairo_save(cr);
  // The same mirroring as for the cannon, here sending x to 72 - x: the nose moves from 70 to 2,
  // and the shapes below are written for the right-facing missile alone.
  if (!facesRight) {
    cairo_translate(cr, w, 0);
    cairo_scale(cr, -1, 1);
  }
  polygonPath(cr, {{4, 4}, {50, 4}, {70, h / 2.0}, {50, h - 4.0}, {4, h - 4.0}});
  fillVertical(cr, 4, h - 4, hex(0xf4f6ff), hex(0x8a92a8), true);
  strokeKeep(cr, hex(0x1a1c28), 2);
  cairo_new_path(cr);
  // The fins span the full canvas height and are painted after the body, so they cover its tail;
  // the body itself keeps 4 pixels clear above and below.
  polygonPath(cr, {{2, 0}, {16, 6}, {16, h - 6.0}, {2, static_cast<double>(h)}});
  setColor(cr, hex(0xe03a3a));
  cairo_fill(cr);
  cairo_rectangle(cr, 34, 4, 6, h - 8);
  setColor(cr, hex(0xe03a3a));
  cairo_fill(cr);
  cairo_restore(cr);
  return c;
}

Canvas drawMissileFlame() {  // trails to the left of its right edge
  const int w = 44, h = 22;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  cairo_move_to(cr, w, 2);
  cairo_curve_to(cr, w * 0.5, 0, w * 0.2, h * 0.3, 0, h / 2.0);
  cairo_curve_to(cr, w * 0.2, h * 0.7, w * 0.5, h, w, h - 2.0);
  cairo_close_path(cr);
  // The gradient runs from right to left, from nearly white and opaque at the nozzle side to clear
  // red at the tip, so the flame has no hard end.
  cairo_pattern_t* p = cairo_pattern_create_linear(w, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.8, 1);
  cairo_pattern_add_color_stop_rgba(p, 0.4, 1, 0.6, 0.1, 0.9);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.2, 0.1, 0);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  return c;
}

// ---- pickups and the plane's effects ---------------------------------------------------------

Canvas pickupBase(const Rgba& top, const Rgba& bottom) {
  // The symbols drawn by the callers use fixed coordinates for this size, with the centre at (42,
  // 42), so changing it means changing them too.
  const int s = 84;
  Canvas c(s, s);
  cairo_t* cr = c.cr();
  glowDisc(c.cr(), s / 2.0, s / 2.0, s / 2.0, top.withAlpha(0.7));
  cairo_arc(cr, s / 2.0, s / 2.0, s / 2.0 - 8, 0, 2 * M_PI);
  // The disc has radius 34 and so spans 8 to 76, which is the range given to the gradient.
  fillVertical(cr, 8, s - 8, top, bottom, true);
  strokeKeep(cr, palette::white, 3);
  // Hands the canvas back with an empty path, so a caller's symbol is not joined to the disc.
  cairo_new_path(cr);
  return c;
}

Canvas drawSpeedUpIcon() {
  Canvas c = pickupBase(hex(0xffe07a), hex(0xf0701a));
  cairo_t* cr = c.cr();
  polygonPath(cr, {{46, 14}, {26, 46}, {40, 46}, {34, 70}, {58, 36}, {44, 36}});
  setColor(cr, palette::white);
  cairo_fill_preserve(cr);
  strokeKeep(cr, hex(0x8a3a00), 2);
  return c;
}

Canvas drawShieldIcon() {
  Canvas c = pickupBase(hex(0x9af8ff), hex(0x2a7ae0));
  cairo_t* cr = c.cr();
  // The outline runs from the top centre down the right side and back up the left. The two halves
  // mirror each other about x = 42, so a point moved on one side needs its partner at 84 - x moved
  // as well.
  cairo_move_to(cr, 42, 16);
  cairo_curve_to(cr, 52, 22, 60, 22, 64, 22);
  cairo_curve_to(cr, 64, 46, 56, 62, 42, 70);
  cairo_curve_to(cr, 28, 62, 20, 46, 20, 22);
  cairo_curve_to(cr, 24, 22, 32, 22, 42, 16);
  cairo_close_path(cr);
  setColor(cr, palette::white);
  cairo_fill_preserve(cr);
  strokeKeep(cr, hex(0x0c3b7a), 2);
  cairo_new_path(cr);
  drawStar(cr, 42, 42, 12);
  return c;
}

Canvas drawMagnetIcon() {
  Canvas c = pickupBase(hex(0xffa3c8), hex(0xc81a5a));
  cairo_t* cr = c.cr();
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_arc_negative(cr, 42, 40, 16, M_PI, 0);
  setColor(cr, hex(0xe0e6f0));
  cairo_set_line_width(cr, 12);
  cairo_new_path(cr);
  // Cairo's angles grow clockwise on the canvas, so this arc goes from the right through the
  // bottom to the left. With the two legs it forms a U open at the top, and the separate move_to
  // keeps a line from closing it.
  cairo_arc(cr, 42, 46, 16, 0, M_PI);
  cairo_line_to(cr, 26, 26);
  cairo_move_to(cr, 58, 46);
  cairo_line_to(cr, 58, 26);
  setColor(cr, hex(0xffffff));
  cairo_set_line_width(cr, 12);
  cairo_stroke(cr);
  // The legs are 12 wide around x = 26 and 58, so the red tips match their width. They reach down
  // to y = 28, past the leg ends at 26, which leaves no gap.
  for (double x : {26.0, 58.0}) {
    cairo_rectangle(cr, x - 6, 18, 12, 10);
    setColor(cr, hex(0xe03a3a));
    cairo_fill(cr);
  }
  return c;
}

Canvas drawShieldBubble() {  // hangs over the plane from above its nose
  const int s = 260;
  Canvas c(s, s);
  cairo_t* cr = c.cr();
  cairo_arc(cr, s / 2.0, s / 2.0, s / 2.0 - 4, 0, 2 * M_PI);
  // Opacity rises from 0.05 in the middle to 0.35 at the edge, so what lies under the bubble stays
  // visible.
  fillRadial(cr, s / 2.0, s / 2.0, s / 2.0, hex(0x5ef2ff, 0.05), hex(0x5ef2ff, 0.35), true);
  strokeKeep(cr, hex(0xaef8ff, 0.9), 4);
  // Otherwise the highlight stroke would retrace the rim and a line joining it to the arc.
  cairo_new_path(cr);
  cairo_arc(cr, s * 0.36, s * 0.32, s * 0.16, M_PI * 1.05, M_PI * 1.55);
  setColor(cr, hex(0xffffff, 0.75));
  cairo_set_line_width(cr, 8);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  return c;
}

// Exhaust flame of speed level k (1..5): longer and hotter with the level; hangs from its top centre.
Canvas drawExhaust(int level) {
  const int w = 44;
  // Level 1 gives a height of 72 and level 5 gives 160. The level also indexes the five colours
  // below, so a value outside 1 to 5 would read past the table.
  int h = 50 + 22 * level;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  static const Rgba hot[5] = {hex(0xffb040), hex(0xff8a2a), hex(0xff5a8a), hex(0x9a7aff), hex(0x5ef2ff)};
  Rgba core = hot[level - 1];
  cairo_move_to(cr, w / 2.0 - 12, 0);
  cairo_curve_to(cr, w / 2.0 - 20, h * 0.4, w / 2.0 - 4, h * 0.7, w / 2.0, h);
  cairo_curve_to(cr, w / 2.0 + 4, h * 0.7, w / 2.0 + 20, h * 0.4, w / 2.0 + 12, 0);
  cairo_close_path(cr);
  fillVertical(cr, 0, h, core.withAlpha(0.95), core.withAlpha(0));
  // A narrower white core goes over the coloured flame and fades out at 0.6 of its height, about
  // 43 pixels at level 1.
  cairo_move_to(cr, w / 2.0 - 5, 0);
  cairo_curve_to(cr, w / 2.0 - 8, h * 0.3, w / 2.0 - 2, h * 0.5, w / 2.0, h * 0.6);
  cairo_curve_to(cr, w / 2.0 + 2, h * 0.5, w / 2.0 + 8, h * 0.3, w / 2.0 + 5, 0);
  cairo_close_path(cr);
  fillVertical(cr, 0, h * 0.6, hex(0xffffff, 0.95), hex(0xffffff, 0));
  return c;
}

Canvas drawTurnHint() {  // an upward arrow, turned by the game towards the next segment
  const int w = 130, h = 170;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  polygonPath(
      cr,
      {{w / 2.0, 6}, {w - 8.0, 74}, {w * 0.68, 74}, {w * 0.68, h - 6.0}, {w * 0.32, h - 6.0}, {w * 0.32, 74}, {8, 74}});
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The glow is laid down before the fill, so the fill covers the part of it that falls inside the
  // arrow.
  strokeGlow(cr, hex(0xffd24a), 16, 4);
  fillVertical(cr, 0, h, hex(0xfff6b0), hex(0xf39a12, 0.6), true);
  strokeKeep(cr, hex(0x8a3f00), 4);
  return c;
}

Canvas drawSpeedStripes() {  // tiles upwards, so the stripes run through both edges
  Canvas c(kScreenW, kScreenH);
  cairo_t* cr = c.cr();
  std::mt19937 rng(77);
  std::uniform_real_distribution<double> x(20, kScreenW - 20), y(0, kScreenH), len(180, 420);
  for (int i = 0; i < 26; ++i) {
    double sx = x(rng), sy = y(rng), l = len(rng);
    // Each stripe is drawn a second time one tile higher. One starting at 1200 with length 300 is
    // cut at 1334, and its copy from -134 to 166 supplies the missing 166 pixels at the top. One
    // copy is enough because a stripe is at most 420 long.
    for (double shift : {-static_cast<double>(kScreenH), 0.0}) {
      cairo_move_to(cr, sx, sy + shift);
      cairo_line_to(cr, sx, sy + shift + l);
    }
    // Every third stripe is cyan and the others white, while every fourth is 6 wide instead of 3,
    // so the two patterns fall out of step.
    setColor(cr, hex(i % 3 ? 0xffffff : 0x5ef2ff, 0.35));
    cairo_set_line_width(cr, i % 4 ? 3 : 6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  }
  return c;
}

Canvas drawSpeedIcon(const Edition& e) {
  Canvas c(120, 52);
  cairo_t* cr = c.cr();
  roundedRect(cr, 2, 2, 116, 48, 24);
  fillVertical(cr, 2, 50, hex(0x2a3f86, 0.9), hex(0x131c48, 0.9), true);
  strokeKeep(cr, palette::cyan, 3);
  cairo_new_path(cr);
  TextStyle s;
  s.size = 30;
  s.fill = palette::white;
  s.fillBottom = palette::cyan;
  s.outline = palette::ink;
  s.outlineWidth = 4;
  const std::string word = e.say("速度", "SPEED");
  // The text width of 100 leaves 10 pixels on each side of the 120-wide plate, so both editions
  // keep the same picture size; (60, 26) is the plate's centre.
  drawTextCentered(cr, word, fitToWidth(word, s, 100), 60, 26);
  return c;
}

// ---- maps --------------------------------------------------------------------------------------

struct MapTheme {
  Rgba baseA, baseB;  // the base colour swings between these down the tile and back
  // The nebula colour is used by the base layer, farGlow by the far one and nearMist by the near
  // one; spark serves both the stars of the base and the motes of the near layer.
  Rgba nebula, farGlow, nearMist, spark;
};

// Maps are numbered from 1 and looked up at map - 1. The values are matched to the fields by
// position, so reordering MapTheme would silently swap colours.
const MapTheme kMaps[4] = {
    {hex(0x0a1236), hex(0x1c2f72), hex(0x4a5ad8), hex(0x5ef2ff), hex(0xbfe8ff), hex(0xffffff)},  // starry night
    {hex(0x2a1240), hex(0x8a3a5a), hex(0xff8a5a), hex(0xffc07a), hex(0xffd8c8), hex(0xfff0c0)},  // dusk
    {hex(0x041a24), hex(0x0e4a5a), hex(0x2ae0a0), hex(0x7affc8), hex(0xc8fff0), hex(0xd8fff6)},  // aurora
    {hex(0x1a0818), hex(0x5a1a3a), hex(0xe03a6a), hex(0xff7a4a), hex(0xffc8b0), hex(0xffd080)},  // ember dusk
};

// Calls draw for the element and for its copies one tile away, so the tile wraps in both directions.
template <typename Draw>
void wrapped(double x, double y, double reach, Draw draw) {
  // Of the nine positions only those whose reach touches the tile are drawn. With x = 740, y = 600
  // and reach 20, that is 740 and the copy at x = -10. Random values must be taken before the
  // call, not inside draw, or the copies would differ and the seam would show.
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) {
      double px = x + dx * kScreenW, py = y + dy * kScreenH;
      if (px + reach < 0 || px - reach > kScreenW || py + reach < 0 || py - reach > kScreenH) continue;
      draw(px, py);
    }
}

Canvas drawMapBase(int map) {
  const MapTheme& t = kMaps[map - 1];
  Canvas c(kScreenW, kScreenH);
  cairo_t* cr = c.cr();
  for (int y = 0; y < kScreenH; y += 2) {
    // The weight is 0 at the top, 1 at y = 667 and back to 0 at 1334, so the bottom edge meets the
    // top of the next tile in the same colour.
    double k = 0.5 - 0.5 * std::cos(2 * M_PI * y / kScreenH);
    setColor(cr, t.baseA.mix(t.baseB, k));
    cairo_rectangle(cr, 0, y, kScreenW, 2);
    cairo_fill(cr);
  }
  // Each layer adds the map number to a different thousand, so no two layers or maps share a seed.
  std::mt19937 rng(1000 + map);
  std::uniform_real_distribution<double> ux(0, kScreenW), uy(0, kScreenH), ur(140, 320);
  for (int i = 0; i < 6; ++i) {
    double r = ur(rng);
    wrapped(ux(rng), uy(rng), r, [&](double x, double y) { glowDisc(cr, x, y, r, t.nebula.withAlpha(0.22)); });
  }
  std::uniform_real_distribution<double> size(0.6, 2.2), bright(0.3, 1);
  for (int i = 0; i < 260; ++i) {
    double r = size(rng), a = bright(rng);
    wrapped(ux(rng), uy(rng), 6, [&](double x, double y) {
      cairo_arc(cr, x, y, r, 0, 2 * M_PI);
      setColor(cr, t.spark.withAlpha(a));
      cairo_fill(cr);
      // Only the largest stars get a halo: sizes are spread evenly from 0.6 to 2.2, so about one
      // in five passes.
      if (r > 1.9) glowDisc(cr, x, y, r * 4, t.spark.withAlpha(0.35));
    });
  }
  return c;
}

// Far layer: floating islands of glowing stone, drawn faint so they read as distant.
Canvas drawMapFar(int map) {
  const MapTheme& t = kMaps[map - 1];
  Canvas c(kScreenW, kScreenH);
  cairo_t* cr = c.cr();
  std::mt19937 rng(2000 + map);
  std::uniform_real_distribution<double> ux(0, kScreenW), uy(0, kScreenH), uw(60, 150), j(-0.2, 0.2);
  for (int i = 0; i < 7; ++i) {
    // This is half the island's width, since the outline runs from -w to w. The shape is built
    // once around the origin so that the copies made for wrapping are identical.
    double w = uw(rng);
    std::vector<Point> shape;
    for (int k = 0; k <= 10; ++k) {
      double a = M_PI * k / 10;
      // Traces the top from the left tip to the right one. The ends are pinned to 0, and the
      // points between rise by at most 0.24 of w, as negative y is up.
      shape.push_back({-w * std::cos(a), k == 0 || k == 10 ? 0 : w * (0.2 + j(rng)) * std::sin(a) * -0.6});
    }
    // Returns from right to left underneath, hanging at most 0.7 of w below the tips. Both tips
    // are already in the outline, so only the five points between are added.
    for (int k = 1; k < 6; ++k) shape.push_back({w * (1 - 2.0 * k / 6), w * (0.5 + j(rng)) * std::sin(M_PI * k / 6)});
    wrapped(ux(rng), uy(rng), w * 1.3, [&](double x, double y) {
      std::vector<Point> placed;
      placed.reserve(shape.size());
      for (Point p : shape) placed.push_back({x + p.x, y + p.y});
      glowDisc(cr, x, y, w * 1.3, t.farGlow.withAlpha(0.12));
      polygonPath(cr, placed);
      fillVertical(cr, y - w * 0.2, y + w * 0.6, t.baseB.mix(t.farGlow, 0.25).withAlpha(0.75), t.baseA.withAlpha(0.6),
                   true);
      strokeKeep(cr, t.farGlow.withAlpha(0.55), 2);
      cairo_new_path(cr);
    });
  }
  return c;
}

// Near layer, drawn over the plane: sparse mist and motes, mostly clear.
Canvas drawMapNear(int map) {
  const MapTheme& t = kMaps[map - 1];
  Canvas c(kScreenW, kScreenH);
  cairo_t* cr = c.cr();
  std::mt19937 rng(3000 + map);
  std::uniform_real_distribution<double> ux(0, kScreenW), uy(0, kScreenH), ur(50, 110);
  for (int i = 0; i < 5; ++i) {
    double r = ur(rng);
    wrapped(ux(rng), uy(rng), r * 2.2, [&](double x, double y) {
      // The stretch applies to one copy at a time; without the restore it would pile up on the
      // next one. It turns the round glow into a flat bank reaching 2.2 r sideways, which is the
      // reach passed to wrapped().
      cairo_save(cr);
      cairo_translate(cr, x, y);
      cairo_scale(cr, 2.2, 0.6);
      glowDisc(cr, 0, 0, r, t.nearMist.withAlpha(0.16));
      cairo_restore(cr);
    });
  }
  for (int i = 0; i < 22; ++i) {
    wrapped(ux(rng), uy(rng), 10, [&](double x, double y) { glowDisc(cr, x, y, 7, t.spark.withAlpha(0.45)); });
  }
  return c;
}

}  // namespace

// Only lists the pictures; the drawing happens when an entry is written. The lambdas therefore
// capture loop counters by value, as the loops are over by then.
void addCoursePictures(AssetCatalogue& catalogue) {
  for (int k = 1; k <= 3; ++k)
    catalogue.addPicture("Air/obstacle/bg_stone" + std::to_string(k) + ".png", [k] { return drawStone(k); });

  catalogue.addPicture("Air/obstacle/obstacle_feibiao_1.png", drawDart);
  catalogue.addPicture("Air/obstacle/obstacle_guidao_1.png", drawTrack);
  catalogue.addPicture("Air/obstacle/obstacle_liuxing_1.png", drawMeteor);
  catalogue.addPicture("Air/obstacle/obstacle_yunshi_1.png", [] { return drawRock(110, 90, false, 41); });
  catalogue.addPicture("Air/obstacle/obstacle_yunshi_2.png", [] { return drawRock(120, 120, true, 52); });
  // For the spike, cannon and missile, _1 points right and _2 left.
  catalogue.addPicture("Air/obstacle/obstacle_lici_1.png", [] { return drawSpike(true); });
  catalogue.addPicture("Air/obstacle/obstacle_lici_2.png", [] { return drawSpike(false); });
  catalogue.addPicture("Air/obstacle/obstacle_paotai_1.png", [] { return drawCannon(true); });
  catalogue.addPicture("Air/obstacle/obstacle_paotai_2.png", [] { return drawCannon(false); });
  catalogue.addPicture("Air/obstacle/obstacle_daodan_1.png", [] { return drawMissile(true); });
  catalogue.addPicture("Air/obstacle/obstacle_daodan_2.png", [] { return drawMissile(false); });
  // The same drawing as obstacle_daodan_1 under a second path; the catalogue rejects repeated
  // paths, not repeated drawings.
  catalogue.addPicture("Air/obstacle/bg_frontAirPlane.png", [] { return drawMissile(true); });
  catalogue.addPicture("Air/obstacle/bg_footFire.png", drawMissileFlame);

  catalogue.addPicture("Prop/icon_jiasu.png", drawSpeedUpIcon);
  catalogue.addPicture("Prop/icon_hudun1.png", drawShieldIcon);
  catalogue.addPicture("Prop/icon_citie.png", drawMagnetIcon);
  catalogue.addPicture("Prop/icon_hudun2.png", drawShieldBubble);

  for (int level = 1; level <= 5; ++level)
    catalogue.addPicture("Air/battle/effect_" + std::to_string(level) + ".png", [level] { return drawExhaust(level); });
  catalogue.addPicture("Air/battle/bg_guide.png", drawTurnHint);
  catalogue.addPicture("Air/battle/bg_speed.png", drawSpeedStripes);
  // Adds two entries, this path and the same one under "en/".
  catalogue.addWordedPicture("Air/battle/icon_speed.png", drawSpeedIcon);

  for (int map = 1; map <= 4; ++map) {
    std::string n = std::to_string(map);
    std::string dir = "Air/battle/map_bg_" + n + "/";
    catalogue.addPicture(dir + "main_bg" + n + ".png", [map] { return drawMapBase(map); });
    // The near layer goes to the _jin file and the far layer to the _yuan file; for map 2 this one
    // is Air/battle/map_bg_2/main_bg_jin2.png.
    catalogue.addPicture(dir + "main_bg_jin" + n + ".png", [map] { return drawMapNear(map); });
    catalogue.addPicture(dir + "main_bg_yuan" + n + ".png", [map] { return drawMapFar(map); });
  }
}

}  // namespace assetgen
