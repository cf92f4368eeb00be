/*
 * Builds cairo paths and paints them with flat colours, gradients and layered strokes. The path
 * helpers append to the current path, and the paint helpers either consume it or keep it for a
 * following stroke. A caller that keeps a path therefore has to clear it before starting the next
 * shape, as drawPanel does between its body and its inner line.
 */
#include "Shapes.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

void setColor(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// Four quarter arcs run clockwise from the top right, and cairo adds the straight edges between
// them. The radius is capped at half the shorter side: a 100 x 40 box asked for 28 gets 20.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
  double r = std::min({radius, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void polygonPath(cairo_t* cr, const std::vector<Point>& points) {
  cairo_new_sub_path(cr);
  for (const Point& p : points) cairo_line_to(cr, p.x, p.y);
  cairo_close_path(cr);
}

// Outer and inner corners alternate, starting at the top. With five points they are 36 degrees
// apart: outer at -90, inner at -54, outer at -18.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotationDeg) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    double a = (rotationDeg - 90 + i * 180.0 / points) * M_PI / 180;
    double r = (i % 2 == 0) ? outer : inner;
    cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

void fillVertical(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom, bool preserve) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
  cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
  cairo_set_source(cr, p);
  preserve ? cairo_fill_preserve(cr) : cairo_fill(cr);
  // The context holds its own reference to the pattern, so ours can be dropped here.
  cairo_pattern_destroy(p);
}

void fillRadial(cairo_t* cr, double cx, double cy, double radius, const Rgba& inner, const Rgba& outer, bool preserve) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
  cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
  cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
  cairo_set_source(cr, p);
  preserve ? cairo_fill_preserve(cr) : cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void glowDisc(cairo_t* cr, double cx, double cy, double radius, const Rgba& color) {
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
  fillRadial(cr, cx, cy, radius, color, color.withAlpha(0));
}

void strokeGlow(cairo_t* cr, const Rgba& color, double width, int layers) {
  for (int i = layers; i >= 1; --i) {
    double t = static_cast<double>(i) / layers;
    // With four layers and an opaque colour, the widest pass has opacity 0.08 and the narrowest, a
    // quarter as wide, 0.68.
    setColor(cr, color.withAlpha(color.a * (1 - t) * 0.8 + 0.08));
    cairo_set_line_width(cr, width * t);
    cairo_stroke_preserve(cr);
  }
}

void strokeKeep(cairo_t* cr, const Rgba& color, double width) {
  setColor(cr, color);
  cairo_set_line_width(cr, width);
  cairo_stroke_preserve(cr);
}

void drawPanel(cairo_t* cr, double x, double y, double w, double h, const PanelLook& look) {
  cairo_save(cr);
  double half = look.rimWidth / 2;
  cairo_new_path(cr);
  // Moving the path in by half the rim puts the stroke's outer edge exactly on the given box.
  roundedRect(cr, x + half, y + half, w - look.rimWidth, h - look.rimWidth, look.radius);
  fillVertical(cr, y, y + h, look.top, look.bottom, true);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  strokeKeep(cr, look.rim, look.rimWidth);
  cairo_new_path(cr);
  double inset = look.rimWidth + 6;
  // A rim of 7 gives an inset of 13, so a radius of 30 becomes 17; the floor of 4 keeps small
  // panels rounded.
  roundedRect(cr, x + inset, y + inset, w - 2 * inset, h - 2 * inset, std::max(4.0, look.radius - inset));
  strokeKeep(cr, look.inner, 2);
  cairo_new_path(cr);
  cairo_restore(cr);
}

}  // namespace assetgen
