#pragma once
// The game's look, shared by every screen: colours, buttons, icons, stars, faces, panels and titles.

#include "AssetCatalogue.h"
#include "Canvas.h"
#include "Shapes.h"

#include <functional>
#include <string>

namespace assetgen {

namespace palette {
inline const Rgba night = hex(0x0b1330);
inline const Rgba nightTop = hex(0x1a2f6e);
inline const Rgba cyan = hex(0x5ef2ff);
inline const Rgba gold = hex(0xffd24a);
inline const Rgba deepGold = hex(0xf39a12);
inline const Rgba ink = hex(0x10204a);
inline const Rgba white = hex(0xffffff);
}  // namespace palette

PanelLook dialogPanelLook();

enum class ButtonColor { Gold, Cyan, Green, Pink, Grey, Purple };

// A capsule button with its label in white on a gradient; labelShift moves the label right of centre
// to leave room for a glyph drawn by the caller.
Canvas capsuleButton(int w, int h, const std::string& label, ButtonColor color, double fontSize, double labelShift = 0);

using IconPainter = std::function<void(cairo_t* cr, double cx, double cy, double r)>;

// A round button holding a glyph, with an optional caption on a strip under it.
Canvas roundIconButton(int size, const IconPainter& icon, const std::string& caption, ButtonColor color);

// Glyphs drawn in white within a circle of radius r around (cx, cy).
namespace icons {
void home(cairo_t* cr, double cx, double cy, double r);
void tasks(cairo_t* cr, double cx, double cy, double r);
void settings(cairo_t* cr, double cx, double cy, double r);
void shop(cairo_t* cr, double cx, double cy, double r);
void sound(cairo_t* cr, double cx, double cy, double r);
void vibration(cairo_t* cr, double cx, double cy, double r);
void trophy(cairo_t* cr, double cx, double cy, double r);
void calendar(cairo_t* cr, double cx, double cy, double r);
void strikeThrough(cairo_t* cr, double cx, double cy, double r);
}  // namespace icons

// A five-pointed gold star with a shine, fitting a circle of radius r.
void drawStar(cairo_t* cr, double cx, double cy, double r);

// One of the four player faces (1..4) filling a circle of radius r.
void drawFace(cairo_t* cr, double cx, double cy, double r, int face);

// A round frame ring for faces: transparent inside, a bright double rim.
void drawFaceRing(cairo_t* cr, double cx, double cy, double r, double thickness, const Rgba& rim);

// A title on a ribbon, sized to the text.
Canvas titleRibbon(const std::string& text, double fontSize);

// A dialog panel whose title is part of the picture, on a ribbon across its top edge; the panel
// starts ribbonDrop below the picture's top.
Canvas panelWithTitle(int w, int h, const std::string& title, double fontSize = 44, int ribbonDrop = 30);

// A stamp with a slanted word inside a double ring.
Canvas stamp(const std::string& word, int size, const Rgba& color);

// A plain text picture in the game's label look.
Canvas label(const std::string& text, double fontSize, const Rgba& top, const Rgba& bottom, const Rgba& outline);

// A small paper plane pointing up and to the right, of the given half length.
void paperPlaneEmblem(cairo_t* cr, double cx, double cy, double size);

// The studio's logo, 750 x 1334 on a clear ground: shown over white, and in the logo clip.
Canvas studioLogo(const Edition& edition);

}  // namespace assetgen
