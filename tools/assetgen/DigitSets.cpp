// Digit pictures: one style per folder, every glyph of a folder the same height on one baseline,
// so a number built from them lines up whatever its digits.

#include "Families.h"
#include "Shapes.h"
#include "Text.h"

#include <cmath>
#include <string>
#include <vector>

namespace assetgen {
namespace {

// The height is that of the finished picture, with outline, shadow and margin included, not the
// font size, which fontSizeFor works out from it.
struct DigitStyle {
  double height;
  Rgba top, bottom, outline;
  double outlineWidth;
};

// FullHeight keeps the folder's height and baseline, so the glyph can stand in a row with the
// digits. Tight cuts the height to the glyph's own ink, and whoever places it must align it.
enum class Fit { FullHeight, Tight };

struct Extra {
  std::string path;  // full path, not always inside the digit folder
  std::string text;
  Fit fit;
};

// The prefix must end in a slash, because the digit and ".png" are appended to it directly.
struct DigitSet {
  std::string prefix;
  DigitStyle style;
  std::vector<Extra> extras;
};

TextStyle textStyleFor(const DigitStyle& d, double fontSize) {
  TextStyle s;
  s.family = kDigitFont;
  s.size = fontSize;
  s.fill = d.top;
  s.fillBottom = d.bottom;
  s.outline = d.outline;
  s.outlineWidth = d.outlineWidth;
  s.shadow = hex(0x000000, 0.35);
  // The offset depends on the picture's height and not on the font size, so fontSizeFor can
  // subtract it before the size is known. A height of 180 gives 7.5, and 24 gives 1.
  s.shadowOffset = std::max(1.0, d.height / 24);
  return s;
}

// Half of the outline lies outside the letter's edge; the 2 is spare margin. An outline of 12
// gives 8.
double padding(const DigitStyle& d) { return 2 + d.outlineWidth / 2; }

// Font size at which a digit's ink fills the folder's height.
double fontSizeFor(const DigitStyle& d) {
  TextStyle probe = textStyleFor(d, 100);
  // The outline does not grow with the font size, so it is left out of the measurement and taken
  // off the room through padding instead.
  probe.outlineWidth = 0;
  InkMetrics m = measureInkFromBaseline("0", probe);
  // Height 180 with outline 12 leaves 180 - 16 - 7.5 = 156.5 for the ink. This must stay positive,
  // so a low picture cannot carry a thick outline.
  double room = d.height - 2 * padding(d) - textStyleFor(d, 100).shadowOffset;
  // Ink grows in proportion to font size: if "0" were 70 high at size 100, a room of 156.5 would
  // give about 223.6.
  return 100 * room / (m.ascent + m.descent);
}

Canvas glyph(const DigitStyle& d, const std::string& text, Fit fit) {
  TextStyle style = textStyleFor(d, fontSizeFor(d));
  InkMetrics ink = measureInkFromBaseline(text, style);
  // The "0" sets the baseline for all full-height glyphs, so "+" or "m" sits on the same line as
  // the digits whatever its own height.
  InkMetrics zero = measureInkFromBaseline("0", style);
  double pad = padding(d);
  // Rounded up so that a fraction of a pixel never cuts the edge. Widths follow each glyph, so
  // digits of a folder may differ in width.
  int w = static_cast<int>(std::ceil(ink.width + 2 * pad));
  if (fit == Fit::Tight) {
    int h = static_cast<int>(std::ceil(ink.ascent + ink.descent + 2 * pad + style.shadowOffset));
    Canvas c(w, h);
    drawTextOnBaseline(c.cr(), text, style, w / 2.0, pad + ink.ascent);
    return c;
  }
  Canvas c(w, static_cast<int>(std::ceil(d.height)));
  drawTextOnBaseline(c.cr(), text, style, w / 2.0, pad + zero.ascent);
  return c;
}

std::vector<DigitSet> digitSets() {
  const Rgba white = hex(0xffffff), navy = hex(0x10204a), brown = hex(0x6a3500);
  const Rgba gold = hex(0xfff2a0), deepGold = hex(0xffb020);
  // Each entry reads prefix, then height, top, bottom, outline and outline width, then the extras.
  return {
      {"Fail/num1/", {92, white, hex(0x9fe6ff), navy, 8}, {}},
      {"Fail/num2/", {56, gold, deepGold, brown, 6}, {}},
      {"Fail/num3/", {32, white, hex(0xdde8ff), navy, 4}, {}},
      {"Air/battle/num2/",
       {180, hex(0xfff6a8), hex(0xff7a1a), hex(0x7a1500), 12},
       {{"Air/battle/num2/go.png", "GO!", Fit::FullHeight}}},
      {"Air/battle/num3/", {46, white, hex(0x5ef2ff), navy, 5}, {{"Air/battle/num3/x.png", "×", Fit::Tight}}},
      {"Reliver/", {150, white, hex(0xffc2dc), hex(0x7a0f3a), 10}, {}},
      {"Hall/num1/", {40, gold, deepGold, brown, 5}, {{"Hall/num1/jia.png", "+", Fit::FullHeight}}},
      // Small enough for a four-digit reward to end inside its row frame.
      {"Achievement/num1/", {26, gold, deepGold, brown, 3}, {}},
      {"Shop/num1/", {28, gold, deepGold, brown, 2}, {{"Shop/x.png", "×", Fit::Tight}}},
      {"Property/1/", {48, hex(0xd8ffc8), hex(0x3fd26a), hex(0x0d4a22), 6}, {}},
      {"Property/2/", {48, hex(0xd6f7ff), hex(0x2fb6ff), hex(0x0b2f5c), 6}, {{"Property/2/dian.png", ".", Fit::Tight}}},
      {"Property/3/", {48, hex(0xfff0c8), hex(0xff9a2f), hex(0x5c2a06), 6}, {}},
      {"Rank/num1/", {24, hex(0xe6f5ff), hex(0x4ba2d2), navy, 2}, {{"Rank/num1/m.png", "m", Fit::FullHeight}}},
      {"Rank/num2/", {24, gold, deepGold, brown, 2}, {{"Rank/num2/m.png", "m", Fit::FullHeight}}},
      {"Rank/num3/", {28, white, hex(0xdde8ff), navy, 4}, {}},
  };
}

}  // namespace

void addDigitSets(AssetCatalogue& catalogue) {
  for (const DigitSet& set : digitSets()) {
    for (int d = 0; d <= 9; ++d) {
      std::string text = std::to_string(d);
      // Text and style are copied into the lambda, since set belongs to a temporary list that is
      // gone after the loop.
      catalogue.addPicture(set.prefix + text + ".png",
                           [style = set.style, text] { return glyph(style, text, Fit::FullHeight); });
    }
    // An extra uses its own path as it stands, without the prefix: Shop/x.png lies outside
    // Shop/num1/ yet takes that folder's style.
    for (const Extra& extra : set.extras)
      catalogue.addPicture(extra.path, [style = set.style, extra] { return glyph(style, extra.text, extra.fit); });
  }
}

}  // namespace assetgen
