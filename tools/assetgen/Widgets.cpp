/*
 * Paints the reusable pieces of the pictures: buttons, ribbons, panels, stamps, labels, faces and
 * a logo page, along with icons that scale with a radius. Functions returning a Canvas choose or
 * receive its size and fill it, while those taking a cairo context draw into a picture the caller
 * owns. Button colours come from one table, and text is shrunk to its room before it is drawn
 * where the widget's size is fixed. Layers go from back to front, so the order of the calls
 * decides what remains visible.
 */
#include "Widgets.h"

#include "Text.h"

#include <cmath>

namespace assetgen {
namespace {

struct ButtonTone {
  Rgba top, bottom, rim, labelOutline;
};

ButtonTone toneOf(ButtonColor color) {
  switch (color) {
    case ButtonColor::Gold: return {hex(0xffe07a), hex(0xf28a12), hex(0x8a3f00), hex(0x8a3f00)};
    case ButtonColor::Cyan: return {hex(0x8ff4ff), hex(0x2a8fe0), hex(0x0c3b7a), hex(0x0c3b7a)};
    case ButtonColor::Green: return {hex(0xb5f77a), hex(0x32b24a), hex(0x145a22), hex(0x145a22)};
    case ButtonColor::Pink: return {hex(0xffa3c8), hex(0xe0326e), hex(0x6e0f34), hex(0x6e0f34)};
    case ButtonColor::Grey: return {hex(0xd6dbe6), hex(0x8a93a6), hex(0x3c4252), hex(0x3c4252)};
    case ButtonColor::Purple: return {hex(0xc9a8ff), hex(0x6a45d8), hex(0x2a1560), hex(0x2a1560)};
  }
  // Reached just for a value outside the enum. Gold has its own case, so the call returns at once.
  return toneOf(ButtonColor::Gold);
}

// Outline and shadow grow with the font but have lower limits, so small captions stay readable:
// size 44 gives an outline of 5.5 and a shadow of 2.75, while size 19 gets the minimum outline of
// 3.
TextStyle buttonLabel(double size, const ButtonTone& tone) {
  TextStyle s;
  s.size = size;
  s.outline = tone.labelOutline;
  s.outlineWidth = std::max(3.0, size / 8);
  s.shadow = hex(0x000000, 0.3);
  s.shadowOffset = std::max(1.0, size / 16);
  return s;
}

// Uses up the current path. The round cap and join stay set on the context afterwards, since
// nothing is saved or restored here.
void whiteStroke(cairo_t* cr, double width) {
  setColor(cr, palette::white);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

}  // namespace

// The values follow the field order of PanelLook: top, bottom, rim, inner line, radius and rim
// width.
PanelLook dialogPanelLook() { return {hex(0x2b3f86), hex(0x131c48), hex(0x8fe3ff), hex(0x5ef2ff, 0.35), 30, 7}; }

// The dark shape reaches further down than the body painted over it, and the strip left showing
// looks like the button's thickness. For h = 136 the dark shape ends at y = 133 and the body at
// 127.
Canvas capsuleButton(int w, int h, const std::string& text, ButtonColor color, double fontSize, double labelShift) {
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  ButtonTone tone = toneOf(color);
  double r = h / 2.0 - 3;
  // Drop edge, body, glossy top half.
  roundedRect(cr, 3, 8, w - 6, h - 11, r);
  setColor(cr, tone.rim);
  cairo_fill(cr);
  roundedRect(cr, 3, 3, w - 6, h - 12, r);
  fillVertical(cr, 3, h - 9, tone.top, tone.bottom, true);
  strokeKeep(cr, tone.rim, 3);
  cairo_new_path(cr);
  // The highlight covers the upper 42 percent of the body and fades nearly to nothing, which gives
  // the gloss without a visible lower edge.
  roundedRect(cr, 14, 8, w - 28, (h - 12) * 0.42, r * 0.7);
  fillVertical(cr, 8, 8 + (h - 12) * 0.42, hex(0xffffff, 0.55), hex(0xffffff, 0.05));
  // The shift counts on both sides because the text stays centred on the moved point. With w =
  // 300, h = 100 and a shift of 40 the room is 160: the text spans at most 110 to 270 and keeps 30
  // px, h * 0.3, free on the right.
  const double room = w - 2 * (h * 0.3 + std::fabs(labelShift));
  drawTextCentered(cr, text, fitToWidth(text, buttonLabel(fontSize, tone), room), w / 2.0 + labelShift,
                   (h - 9) / 2.0 + 2);
  return c;
}

// A caption makes the picture a quarter taller and puts a strip over the lower rim of the disc.
// For size 100 the canvas is 125 high and the strip runs from y = 93 to 123.
Canvas roundIconButton(int size, const IconPainter& icon, const std::string& caption, ButtonColor color) {
  int h = caption.empty() ? size : size + size / 4;
  Canvas c(size, h);
  cairo_t* cr = c.cr();
  ButtonTone tone = toneOf(color);
  double cx = size / 2.0, cy = size / 2.0, r = size / 2.0 - 4;
  // The dark disc sits 4 px lower than the coloured one and ends exactly at y = size, because the
  // radius is 4 short of half the size.
  cairo_arc(cr, cx, cy + 4, r, 0, 2 * M_PI);
  setColor(cr, tone.rim);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  fillVertical(cr, cy - r, cy + r, tone.top, tone.bottom, true);
  strokeKeep(cr, tone.rim, 3);
  cairo_new_path(cr);
  cairo_save(cr);
  // From pi to 2 pi the arc passes over the top, as y grows downwards; closing it adds the flat
  // lower edge of the highlight.
  cairo_arc(cr, cx, cy - r * 0.35, r * 0.72, M_PI, 2 * M_PI);
  cairo_close_path(cr);
  fillVertical(cr, cy - r, cy - r * 0.35, hex(0xffffff, 0.45), hex(0xffffff, 0.03));
  cairo_restore(cr);
  // The painter gets a centre and a radius. With a caption the icon is smaller and slightly
  // raised, so that the strip does not cover it.
  icon(cr, cx, cy + (caption.empty() ? 0 : -r * 0.08), r * (caption.empty() ? 0.62 : 0.5));
  if (!caption.empty()) {
    double stripH = size * 0.3;
    double stripY = h - stripH - 2;
    roundedRect(cr, size * 0.08, stripY, size * 0.84, stripH, stripH / 2);
    fillVertical(cr, stripY, stripY + stripH, hex(0x22306a), hex(0x101a40), true);
    strokeKeep(cr, tone.top, 2);
    cairo_new_path(cr);
    TextStyle s = buttonLabel(stripH * 0.62, tone);
    // The strip is dark whatever the button's colour, so the tone's outline is replaced with a
    // translucent black one.
    s.outline = hex(0x000000, 0.6);
    s.outlineWidth = 3;
    drawTextCentered(cr, caption, fitToWidth(caption, s, size * 0.78), size / 2.0, stripY + stripH / 2);
  }
  return c;
}

namespace icons {

// The roof is a stroked triangle, and the walls are filled over its lower part. The door is
// painted on top in dark blue, not cut out, so it does not show the button behind it.
void home(cairo_t* cr, double cx, double cy, double r) {
  polygonPath(cr, {{cx - r, cy - r * 0.05}, {cx, cy - r * 0.9}, {cx + r, cy - r * 0.05}});
  whiteStroke(cr, r * 0.18);
  cairo_rectangle(cr, cx - r * 0.6, cy - r * 0.15, r * 1.2, r * 0.95);
  setColor(cr, palette::white);
  cairo_fill(cr);
  cairo_rectangle(cr, cx - r * 0.18, cy + r * 0.3, r * 0.36, r * 0.5);
  setColor(cr, hex(0x2a3f86));
  cairo_fill(cr);
}

void tasks(cairo_t* cr, double cx, double cy, double r) {
  roundedRect(cr, cx - r * 0.7, cy - r * 0.9, r * 1.4, r * 1.8, r * 0.2);
  setColor(cr, palette::white);
  cairo_fill(cr);
  for (int i = 0; i < 3; ++i) {
    // The three rows lie at -0.45 r, 0 and +0.45 r from the centre.
    double y = cy - r * 0.45 + i * r * 0.45;
    cairo_arc(cr, cx - r * 0.38, y, r * 0.09, 0, 2 * M_PI);
    setColor(cr, hex(0xf28a12));
    cairo_fill(cr);
    cairo_move_to(cr, cx - r * 0.18, y);
    cairo_line_to(cr, cx + r * 0.45, y);
    setColor(cr, hex(0x2a3f86));
    cairo_set_line_width(cr, r * 0.12);
    cairo_stroke(cr);
  }
}

void settings(cairo_t* cr, double cx, double cy, double r) {
  int teeth = 8;
  cairo_new_sub_path(cr);
  // Four points make up one tooth: two on the outer radius, then two on the inner one. Eight teeth
  // need 32 points, 11.25 degrees apart.
  for (int i = 0; i < teeth * 4; ++i) {
    double a = i * 2 * M_PI / (teeth * 4);
    double rr = (i % 4 < 2) ? r * 0.95 : r * 0.72;
    cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
  }
  cairo_close_path(cr);
  setColor(cr, palette::white);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r * 0.3, 0, 2 * M_PI);
  setColor(cr, hex(0x2a3f86));
  cairo_fill(cr);
}

void shop(cairo_t* cr, double cx, double cy, double r) {
  // The handle comes first, and its ends at -0.35 r lie below the bag's top edge at -0.4 r, so the
  // bag covers them.
  cairo_arc(cr, cx, cy - r * 0.35, r * 0.4, M_PI, 2 * M_PI);
  whiteStroke(cr, r * 0.14);
  roundedRect(cr, cx - r * 0.8, cy - r * 0.4, r * 1.6, r * 1.3, r * 0.2);
  setColor(cr, palette::white);
  cairo_fill(cr);
  drawStar(cr, cx, cy + r * 0.25, r * 0.42);
}

void sound(cairo_t* cr, double cx, double cy, double r) {
  polygonPath(cr, {{cx - r * 0.85, cy - r * 0.3},
                   {cx - r * 0.45, cy - r * 0.3},
                   {cx + r * 0.05, cy - r * 0.8},
                   {cx + r * 0.05, cy + r * 0.8},
                   {cx - r * 0.45, cy + r * 0.3},
                   {cx - r * 0.85, cy + r * 0.3}});
  setColor(cr, palette::white);
  cairo_fill(cr);
  for (int i = 1; i <= 2; ++i) {
    // The arcs share the speaker's front edge as their centre, open 45 degrees up and down to the
    // right, and have radii of 0.35 r and 0.7 r.
    cairo_arc(cr, cx + r * 0.05, cy, r * 0.35 * i, -M_PI / 4, M_PI / 4);
    whiteStroke(cr, r * 0.13);
  }
}

void vibration(cairo_t* cr, double cx, double cy, double r) {
  roundedRect(cr, cx - r * 0.38, cy - r * 0.75, r * 0.76, r * 1.5, r * 0.15);
  setColor(cr, palette::white);
  cairo_fill(cr);
  cairo_rectangle(cr, cx - r * 0.26, cy - r * 0.58, r * 0.52, r * 1.05);
  setColor(cr, hex(0x2a3f86));
  cairo_fill(cr);
  for (int side : {-1, 1}) {
    for (int i = 1; i <= 2; ++i) {
      // Multiplying the offsets by side mirrors the zigzags: they start 0.62 r and 0.82 r from the
      // centre on the left and on the right.
      double x = cx + side * (r * 0.42 + i * r * 0.2);
      cairo_move_to(cr, x, cy - r * 0.35);
      cairo_line_to(cr, x + side * r * 0.08, cy - r * 0.12);
      cairo_line_to(cr, x - side * r * 0.02, cy + r * 0.12);
      cairo_line_to(cr, x + side * r * 0.06, cy + r * 0.35);
      whiteStroke(cr, r * 0.09);
    }
  }
}

void trophy(cairo_t* cr, double cx, double cy, double r) {
  setColor(cr, palette::white);
  cairo_move_to(cr, cx - r * 0.6, cy - r * 0.8);
  cairo_line_to(cr, cx + r * 0.6, cy - r * 0.8);
  // The second curve repeats the first with mirrored x and in reverse order, which closes the cup
  // symmetrically.
  cairo_curve_to(cr, cx + r * 0.6, cy + r * 0.1, cx + r * 0.2, cy + r * 0.2, cx + r * 0.12, cy + r * 0.3);
  cairo_line_to(cr, cx - r * 0.12, cy + r * 0.3);
  cairo_curve_to(cr, cx - r * 0.2, cy + r * 0.2, cx - r * 0.6, cy + r * 0.1, cx - r * 0.6, cy - r * 0.8);
  cairo_fill(cr);
  cairo_rectangle(cr, cx - r * 0.1, cy + r * 0.25, r * 0.2, r * 0.35);
  cairo_fill(cr);
  roundedRect(cr, cx - r * 0.5, cy + r * 0.55, r, r * 0.3, r * 0.08);
  cairo_fill(cr);
  for (int side : {-1, 1}) {
    // The handles are full rings; their inner parts run over the cup and vanish there, white on
    // white.
    cairo_arc(cr, cx + side * r * 0.62, cy - r * 0.45, r * 0.28, 0, 2 * M_PI);
    whiteStroke(cr, r * 0.12);
  }
  drawStar(cr, cx, cy - r * 0.35, r * 0.3);
}

void calendar(cairo_t* cr, double cx, double cy, double r) {
  roundedRect(cr, cx - r * 0.85, cy - r * 0.7, r * 1.7, r * 1.55, r * 0.2);
  setColor(cr, palette::white);
  cairo_fill(cr);
  cairo_rectangle(cr, cx - r * 0.85, cy - r * 0.7, r * 1.7, r * 0.4);
  setColor(cr, hex(0xe0326e));
  cairo_fill(cr);
  for (int side : {-1, 1}) {
    roundedRect(cr, cx + side * r * 0.45 - r * 0.08, cy - r * 0.95, r * 0.16, r * 0.45, r * 0.08);
    setColor(cr, palette::white);
    cairo_fill(cr);
  }
  // One open path of three points forms the tick, and the round caps and joins soften its ends and
  // corner.
  cairo_move_to(cr, cx - r * 0.4, cy + r * 0.25);
  cairo_line_to(cr, cx - r * 0.08, cy + r * 0.55);
  cairo_line_to(cr, cx + r * 0.5, cy - r * 0.05);
  setColor(cr, hex(0x32b24a));
  cairo_set_line_width(cr, r * 0.18);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

void strikeThrough(cairo_t* cr, double cx, double cy, double r) {
  cairo_move_to(cr, cx - r * 0.85, cy - r * 0.85);
  cairo_line_to(cr, cx + r * 0.85, cy + r * 0.85);
  setColor(cr, hex(0x6e0f34));
  cairo_set_line_width(cr, r * 0.34);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // The dark stroke keeps the path for the narrower bright one, leaving a border of 0.07 r on
  // either side that sets the line off from a white icon.
  cairo_stroke_preserve(cr);
  setColor(cr, hex(0xff4d6d));
  cairo_set_line_width(cr, r * 0.2);
  cairo_stroke(cr);
}

}  // namespace icons

void drawStar(cairo_t* cr, double cx, double cy, double r) {
  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // A five-pointed star reaches further up than down. Moving it down by 0.06 r evens this out: it
  // then spans about -0.86 r to +0.80 r around cy.
  starPath(cr, cx, cy + r * 0.06, r * 0.92, r * 0.42, 5);
  fillVertical(cr, cy - r, cy + r, hex(0xfff6b0), hex(0xf39a12), true);
  strokeKeep(cr, hex(0x8a4a00), std::max(1.5, r * 0.1));
  cairo_new_path(cr);
  // A smaller, translucent star towards the upper left serves as the highlight.
  starPath(cr, cx - r * 0.05, cy - r * 0.02, r * 0.5, r * 0.22, 5);
  setColor(cr, hex(0xffffff, 0.45));
  cairo_fill(cr);
  cairo_restore(cr);
}

void drawFace(cairo_t* cr, double cx, double cy, double r, int face) {
  struct Look {
    Rgba backTop, backBottom, skin, hair;
  };
  static const Look looks[4] = {
      {hex(0x7fd8ff), hex(0x2a6fd8), hex(0xffd9b8), hex(0x3a2a20)},
      {hex(0xffb3d1), hex(0xd84a8a), hex(0xffe2c8), hex(0x7a3a10)},
      {hex(0xb5f77a), hex(0x2f9a48), hex(0xf2c69c), hex(0x1a1a2a)},
      {hex(0xffd27a), hex(0xe0701a), hex(0xffe0c0), hex(0xc04a1a)},
  };
  // Faces count from 1 and wrap around: 1 picks the first look, 4 the last, 5 the first again, and
  // 0 the last. The index stays valid for face numbers from -3 up.
  const Look& k = looks[(face - 1 + 4) % 4];
  cairo_save(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  // Everything that follows is cut to this circle, which lets the shoulders be a simple disc
  // reaching far below it. The clip belongs to the saved state and ends with the restore at the
  // bottom.
  cairo_clip(cr);
  cairo_rectangle(cr, cx - r, cy - r, 2 * r, 2 * r);
  fillVertical(cr, cy - r, cy + r, k.backTop, k.backBottom);
  // Shoulders and head.
  cairo_arc(cr, cx, cy + r * 1.05, r * 0.72, 0, 2 * M_PI);
  setColor(cr, k.hair.mix(palette::white, 0.25));
  cairo_fill(cr);
  cairo_arc(cr, cx, cy - r * 0.02, r * 0.5, 0, 2 * M_PI);
  setColor(cr, k.skin);
  cairo_fill(cr);
  // Hair: a cap, with a style per face.
  cairo_arc(cr, cx, cy - r * 0.08, r * 0.54, M_PI * 1.02, M_PI * 1.98);
  // The chord closes the cap just above its centre, so the hair ends over the eyes.
  cairo_close_path(cr);
  setColor(cr, k.hair);
  cairo_fill(cr);
  if (face == 2 || face == 4) {
    // Discs at the sides of the head reuse the hair colour that is still set.
    for (int side : {-1, 1}) {
      cairo_arc(cr, cx + side * r * 0.5, cy + r * 0.05, r * 0.17, 0, 2 * M_PI);
      cairo_fill(cr);
    }
  }
  // Eyes, cheeks, smile.
  for (int side : {-1, 1}) {
    cairo_arc(cr, cx + side * r * 0.19, cy + r * 0.0, r * 0.065, 0, 2 * M_PI);
    setColor(cr, hex(0x1a1a2a));
    cairo_fill(cr);
    cairo_arc(cr, cx + side * r * 0.3, cy + r * 0.16, r * 0.07, 0, 2 * M_PI);
    setColor(cr, hex(0xff7a8a, 0.5));
    cairo_fill(cr);
  }
  // From 27 to 153 degrees the arc passes through the lowest point, because y grows downwards, and
  // so curves into a smile.
  cairo_arc(cr, cx, cy + r * 0.12, r * 0.16, M_PI * 0.15, M_PI * 0.85);
  setColor(cr, hex(0x8a2a2a));
  cairo_set_line_width(cr, r * 0.05);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  if (face == 3) {  // goggles of a pilot
    cairo_move_to(cr, cx - r * 0.5, cy - r * 0.32);
    cairo_line_to(cr, cx + r * 0.5, cy - r * 0.32);
    setColor(cr, hex(0x5a3a20));
    cairo_set_line_width(cr, r * 0.07);
    cairo_stroke(cr);
    for (int side : {-1, 1}) {
      cairo_arc(cr, cx + side * r * 0.18, cy - r * 0.32, r * 0.12, 0, 2 * M_PI);
      setColor(cr, hex(0x8ff4ff));
      cairo_fill_preserve(cr);
      setColor(cr, hex(0x5a3a20));
      // The lens rims use the line width set for the strap.
      cairo_stroke(cr);
    }
  }
  cairo_restore(cr);
}

void drawFaceRing(cairo_t* cr, double cx, double cy, double r, double thickness, const Rgba& rim) {
  cairo_save(cr);
  cairo_new_path(cr);
  // The path runs along the middle of the band, so the band's outer edge falls on r. With r = 50
  // and a thickness of 8 the band covers 42 to 50, and the dark stroke beneath it 40 to 52.
  cairo_arc(cr, cx, cy, r - thickness / 2, 0, 2 * M_PI);
  setColor(cr, hex(0x0b1330, 0.8));
  cairo_set_line_width(cr, thickness + 4);
  cairo_stroke_preserve(cr);
  setColor(cr, rim);
  cairo_set_line_width(cr, thickness);
  cairo_stroke_preserve(cr);
  setColor(cr, hex(0xffffff, 0.6));
  cairo_set_line_width(cr, thickness * 0.25);
  cairo_stroke(cr);
  cairo_restore(cr);
}

Canvas titleRibbon(const std::string& text, double fontSize) {
  TextStyle s;
  s.size = fontSize;
  s.fill = hex(0xfffbe6);
  s.fillBottom = hex(0xffd24a);
  s.outline = hex(0x6a2a00);
  s.outlineWidth = fontSize / 7;
  s.shadow = hex(0x000000, 0.35);
  s.shadowOffset = 3;
  TextSize t = measureText(text, s);
  // The canvas follows the measured text, so the title is not shrunk. At font size 50 a text 200
  // wide gives a canvas of 310 x 95, with a band 260 wide.
  int w = static_cast<int>(t.width + fontSize * 2.2), h = static_cast<int>(fontSize * 1.9);
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  double bandTop = h * 0.14, bandH = h * 0.72;
  // Folded ribbon tails behind the band.
  for (int side : {-1, 1}) {
    double x0 = side < 0 ? 0 : w;
    // The tails reach in to 0.9 of the font size while the band starts at 0.5, so the band painted
    // later hides their inner ends.
    double x1 = side < 0 ? fontSize * 0.9 : w - fontSize * 0.9;
    polygonPath(cr, {{x0, bandTop + bandH * 0.3},
                     {x1, bandTop + bandH * 0.3},
                     {x1, bandTop + bandH * 1.05},
                     {x0, bandTop + bandH * 1.05},
                     {x0 + side * -fontSize * 0.3, bandTop + bandH * 0.68}});
    setColor(cr, hex(0xb3124a));
    cairo_fill(cr);
  }
  roundedRect(cr, fontSize * 0.5, bandTop, w - fontSize, bandH, 10);
  fillVertical(cr, bandTop, bandTop + bandH, hex(0xff5a8a), hex(0xc4184e), true);
  strokeKeep(cr, hex(0xffd24a), 3);
  cairo_new_path(cr);
  drawTextCentered(cr, text, s, w / 2.0, bandTop + bandH / 2);
  return c;
}

Canvas panelWithTitle(int w, int h, const std::string& title, double fontSize, int ribbonDrop) {
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  // The panel starts ribbonDrop below the top, which leaves that strip for the part of the ribbon
  // that stands out above it.
  drawPanel(cr, 0, ribbonDrop, w, h - ribbonDrop, dialogPanelLook());
  Canvas ribbon = titleRibbon(title, fontSize);
  // The ribbon is centred at its own size. If it is wider than the panel, the offset turns
  // negative and both ends are cut by the canvas.
  cairo_set_source_surface(cr, ribbon.surface(), (w - ribbon.width()) / 2.0, 0);
  cairo_paint(cr);
  return c;
}

Canvas stamp(const std::string& word, int size, const Rgba& color) {
  Canvas c(size, size);
  cairo_t* cr = c.cr();
  double cx = size / 2.0, r = size / 2.0 - 4;
  cairo_arc(cr, cx, cx, r, 0, 2 * M_PI);
  setColor(cr, hex(0xffffff, 0.85));
  cairo_fill_preserve(cr);
  strokeKeep(cr, color, 5);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cx, r - 9, 0, 2 * M_PI);
  strokeKeep(cr, color, 2);
  cairo_new_path(cr);
  // With the origin in the centre, the turn of -0.35, about 20 degrees counter-clockwise, tilts
  // the word about its own middle.
  cairo_translate(cr, cx, cx);
  cairo_rotate(cr, -0.35);
  TextStyle s;
  s.size = size * 0.27;
  s.fill = color;
  s.fillBottom = color;
  // For size 100 the room is 64 px, while the inner ring has a diameter of 74, so the word stays
  // clear of it.
  drawTextCentered(cr, word, fitToWidth(word, s, (r - 14) * 2), 0, 0);
  return c;
}

// The picture is as large as the word with its outline and shadow, plus 4 px on either side. Size
// 40 gives an outline of about 5.7 and a shadow of about 2.2.
Canvas label(const std::string& text, double fontSize, const Rgba& top, const Rgba& bottom, const Rgba& outline) {
  TextStyle s;
  s.size = fontSize;
  s.fill = top;
  s.fillBottom = bottom;
  s.outline = outline;
  s.outlineWidth = std::max(3.0, fontSize / 7);
  s.shadow = hex(0x000000, 0.35);
  s.shadowOffset = std::max(1.0, fontSize / 18);
  return textPicture(text, s, 4);
}

// Two halves share the fold from the nose at (0, -size) to (0, 0.35 size), and different gradients
// set them apart. The last outline remains in the path, so a caller adding shapes must clear it
// first; the text functions do so themselves.
void paperPlaneEmblem(cairo_t* cr, double cx, double cy, double size) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, 0.6);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  polygonPath(cr, {{0, -size}, {size * 0.55, size * 0.7}, {0, size * 0.35}});
  fillVertical(cr, -size, size, hex(0xffffff), hex(0x9fb2d8), true);
  strokeKeep(cr, palette::ink, size * 0.06);
  cairo_new_path(cr);
  polygonPath(cr, {{0, -size}, {-size * 0.55, size * 0.7}, {0, size * 0.35}});
  fillVertical(cr, -size, size, hex(0xe8f0ff), hex(0xffffff), true);
  strokeKeep(cr, palette::ink, size * 0.06);
  cairo_restore(cr);
}

Canvas studioLogo(const Edition& edition) {
  Canvas c(750, 1334);
  cairo_t* cr = c.cr();
  // Everything hangs on this centre at 45 percent of the height, y = 600.3: the disc ends about
  // 130 below it, and the two lines of text are centred 220 and 300 below.
  double cy = 1334 * 0.45;
  cairo_arc(cr, 750 / 2.0, cy, 130, 0, 2 * M_PI);
  fillVertical(cr, cy - 130, cy + 130, hex(0x2a6fd8), hex(0x10204a));
  paperPlaneEmblem(cr, 750 / 2.0, cy, 80);
  TextStyle s;
  s.family = kDigitFont;
  s.size = 84;
  s.fill = palette::ink;
  s.fillBottom = hex(0x2a6fd8);
  drawTextCentered(cr, "UPDRAFT", s, 750 / 2.0, cy + 220);
  TextStyle sub;
  sub.size = 36;
  sub.bold = false;
  sub.fill = hex(0x5a6a8a);
  sub.fillBottom = hex(0x5a6a8a);
  drawTextCentered(cr, edition.say("纸飞机工作室", "Paper Plane Studio"), sub, 750 / 2.0, cy + 300);
  return c;
}

}  // namespace assetgen
