/*
 * Measures and paints text through Pango layouts, placing it by its ink box, the pixels the glyphs
 * really cover, or by its baseline. Measuring and drawing build their layouts with the same
 * helper, so the sizes agree. A caller may shrink a style to a width first and then draw with it,
 * and textPicture measures the text to size its canvas before drawing.
 */
#include "Text.h"

#include "Shapes.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <memory>

namespace assetgen {

TextStyle fitToWidth(const std::string& text, TextStyle style, double maxWidth) {
  const double width = measureText(text, style).width;
  // Font, outline and shadow shrink by one factor, so the look keeps its proportions: a width of
  // 100 with a limit of 66 scales them by 0.66. Text that already fits is not enlarged, and empty
  // ink is left alone.
  if (width > maxWidth && width > 0) {
    const double scale = maxWidth / width;
    style.size *= scale;
    style.outlineWidth *= scale;
    style.shadowOffset *= scale;
  }
  return style;
}
namespace {

struct LayoutDeleter {
  void operator()(PangoLayout* l) const { g_object_unref(l); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, LayoutDeleter>;

LayoutPtr makeLayout(cairo_t* cr, const std::string& text, const TextStyle& style) {
  LayoutPtr layout(pango_cairo_create_layout(cr));
  PangoFontDescription* desc = pango_font_description_new();
  pango_font_description_set_family(desc, style.family);
  pango_font_description_set_weight(desc, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  // Pango counts in units of 1/PANGO_SCALE, and the absolute size makes style.size pixels rather
  // than points.
  pango_font_description_set_absolute_size(desc, style.size * PANGO_SCALE);
  pango_layout_set_font_description(layout.get(), desc);
  // The layout has taken its own copy of the description.
  pango_font_description_free(desc);
  pango_layout_set_alignment(layout.get(), PANGO_ALIGN_CENTER);
  pango_layout_set_text(layout.get(), text.c_str(), -1);
  return layout;
}

PangoRectangle inkRect(PangoLayout* layout) {
  PangoRectangle ink, logical;
  pango_layout_get_pixel_extents(layout, &ink, &logical);
  return ink;
}

// Measuring needs a context; a 1x1 surface serves every thread.
cairo_t* measuringContext() {
  thread_local Canvas canvas(1, 1);
  return canvas.cr();
}

}  // namespace

TextSize measureText(const std::string& text, const TextStyle& style) {
  LayoutPtr layout = makeLayout(measuringContext(), text, style);
  PangoRectangle ink = inkRect(layout.get());
  // Half the outline lies outside the glyphs on either side, which adds one full width in total.
  // The shadow falls straight down and adds height alone.
  double extra = style.outlineWidth;
  return {ink.width + extra, ink.height + extra + style.shadowOffset};
}

InkMetrics measureInkFromBaseline(const std::string& text, const TextStyle& style) {
  LayoutPtr layout = makeLayout(measuringContext(), text, style);
  PangoRectangle ink = inkRect(layout.get());
  double baseline = pango_layout_get_baseline(layout.get()) / static_cast<double>(PANGO_SCALE);
  double half = style.outlineWidth / 2;
  // With the baseline at 30, ink from 8 to 32 and an outline of 4, the ascent is 24 and the
  // descent 4.
  return {ink.width + style.outlineWidth, baseline - ink.y + half, ink.y + ink.height - baseline + half};
}

// Outline, then the gradient fill between the two given rows.
void paintLayout(cairo_t* cr, PangoLayout* layout, const TextStyle& style, double x, double y, double fillTop,
                 double fillBottom) {
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The shadow is drawn first, with the outline's thickness, so that it matches the silhouette of
  // the outlined text above it.
  if (style.shadowOffset > 0 && style.shadow.a > 0) {
    cairo_new_path(cr);
    cairo_move_to(cr, x, y + style.shadowOffset);
    pango_cairo_layout_path(cr, layout);
    setColor(cr, style.shadow);
    if (style.outlineWidth > 0) {
      cairo_set_line_width(cr, style.outlineWidth);
      cairo_stroke_preserve(cr);
    }
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, x, y);
  pango_cairo_layout_path(cr, layout);
  if (style.outlineWidth > 0 && style.outline.a > 0) {
    setColor(cr, style.outline);
    cairo_set_line_width(cr, style.outlineWidth);
    // The fill comes after the stroke and hides its inner half, so an outline of width 4 shows 2
    // px and does not thin the glyphs.
    cairo_stroke_preserve(cr);
  }
  fillVertical(cr, fillTop, fillBottom, style.fill, style.fillBottom);
}

void drawTextOnBaseline(cairo_t* cr, const std::string& text, const TextStyle& style, double cx, double baseline) {
  cairo_save(cr);
  LayoutPtr layout = makeLayout(cr, text, style);
  PangoRectangle ink = inkRect(layout.get());
  double layoutBaseline = pango_layout_get_baseline(layout.get()) / static_cast<double>(PANGO_SCALE);
  // The ink rarely starts at the layout's origin, so its offset is subtracted to centre what is
  // visible.
  double x = cx - ink.x - ink.width / 2.0;
  double y = baseline - layoutBaseline;
  paintLayout(cr, layout.get(), style, x, y, y + ink.y, y + ink.y + ink.height);
  cairo_restore(cr);
}

void drawTextCentered(cairo_t* cr, const std::string& text, const TextStyle& style, double cx, double cy) {
  cairo_save(cr);
  LayoutPtr layout = makeLayout(cr, text, style);
  PangoRectangle ink = inkRect(layout.get());
  double x = cx - ink.x - ink.width / 2.0;
  // Raising the text by half the shadow's offset centres glyphs and shadow as a group: with an
  // offset of 4 the glyphs move up by 2.
  double y = cy - ink.y - ink.height / 2.0 - style.shadowOffset / 2;
  paintLayout(cr, layout.get(), style, x, y, y + ink.y, y + ink.y + ink.height);
  cairo_restore(cr);
}

Canvas textPicture(const std::string& text, const TextStyle& style, double padding) {
  TextSize size = measureText(text, style);
  // Rounding up keeps a fraction of a pixel from being cut off.
  int w = static_cast<int>(std::ceil(size.width + 2 * padding));
  int h = static_cast<int>(std::ceil(size.height + 2 * padding));
  Canvas canvas(w, h);
  drawTextCentered(canvas.cr(), text, style, w / 2.0, h / 2.0);
  return canvas;
}

}  // namespace assetgen
