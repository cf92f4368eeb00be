#pragma once
// Path and paint helpers shared by every picture family.

#include "Canvas.h"

#include <utility>
#include <vector>

namespace assetgen {

struct Point {
  double x = 0, y = 0;
};

void setColor(cairo_t* cr, const Rgba& c);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
void polygonPath(cairo_t* cr, const std::vector<Point>& points);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotationDeg = 0);

// Paints the current source as a vertical gradient over [y0, y1].
void fillVertical(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom, bool preserve = false);
void fillRadial(cairo_t* cr, double cx, double cy, double radius, const Rgba& inner, const Rgba& outer,
                bool preserve = false);

// A soft halo: a radial gradient disc that fades to nothing at its rim.
void glowDisc(cairo_t* cr, double cx, double cy, double radius, const Rgba& color);

// Strokes the current path several times, wide and faint to narrow and strong, and keeps the path.
void strokeGlow(cairo_t* cr, const Rgba& color, double width, int layers = 4);

void strokeKeep(cairo_t* cr, const Rgba& color, double width);

// Standard panel: rounded body with a gradient, a bright rim and an inner line.
struct PanelLook {
  Rgba top, bottom, rim, inner;
  double radius = 28;
  double rimWidth = 6;
};
void drawPanel(cairo_t* cr, double x, double y, double w, double h, const PanelLook& look);

}  // namespace assetgen
