#pragma once
// Text drawn with Pango: Chinese labels in WenQuanYi Micro Hei, digits in a bold sans.

#include "Canvas.h"

#include <string>

namespace assetgen {

inline constexpr const char* kChineseFont = "WenQuanYi Micro Hei";
inline constexpr const char* kDigitFont = "DejaVu Sans";

struct TextStyle {
  double size = 32;  // pixel size of the font
  Rgba fill = {1, 1, 1, 1};
  Rgba fillBottom = {1, 1, 1, 1};  // a vertical gradient from fill to fillBottom
  Rgba outline = {0, 0, 0, 0};
  double outlineWidth = 0;
  Rgba shadow = {0, 0, 0, 0};  // drawn offset down by shadowOffset
  double shadowOffset = 0;
  bool bold = true;
  const char* family = kChineseFont;
};

struct TextSize {
  double width = 0, height = 0;  // ink extents, outline included
};

TextSize measureText(const std::string& text, const TextStyle& style);

// The style with its font made smaller, as little as needed, for the text to fit the width
// (a longer word of another language on a button drawn for a short one).
TextStyle fitToWidth(const std::string& text, TextStyle style, double maxWidth);

// Draws the text with its ink box centred on (cx, cy).
void drawTextCentered(cairo_t* cr, const std::string& text, const TextStyle& style, double cx, double cy);

// Ink of the text measured from its baseline: width, height above it and depth below it.
struct InkMetrics {
  double width = 0, ascent = 0, descent = 0;
};
InkMetrics measureInkFromBaseline(const std::string& text, const TextStyle& style);

// Draws the text centred horizontally on cx with its baseline at the given y.
void drawTextOnBaseline(cairo_t* cr, const std::string& text, const TextStyle& style, double cx, double baseline);

// A picture just large enough for the text plus the padding on every side.
Canvas textPicture(const std::string& text, const TextStyle& style, double padding);

}  // namespace assetgen
