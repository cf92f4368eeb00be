// Pictures only the desktop edition shows: the pause overlay, the focus mark over buttons, the
// key caps of the guide and the program's icon.

#include "Families.h"
#include "Shapes.h"
#include "Widgets.h"

#include <algorithm>
#include <string>

namespace assetgen {
namespace {

// A night-sky tile with the first plane climbing across it, drawn on a 256 grid at any size.
Canvas drawIcon(int size) {
  const int s = 256;
  Canvas c(size, size);
  cairo_t* cr = c.cr();
  cairo_scale(cr, size / double(s), size / double(s));
  roundedRect(cr, 8, 8, s - 16, s - 16, 48);
  fillVertical(cr, 8, s - 8, palette::nightTop, palette::night, true);
  strokeKeep(cr, palette::cyan, 6);
  Canvas plane = drawPlane(1);
  const double fit = 170.0 / std::max(plane.width(), plane.height());
  cairo_save(cr);
  cairo_translate(cr, s / 2.0, s / 2.0);
  cairo_rotate(cr, 0.5);
  cairo_scale(cr, fit, fit);
  cairo_set_source_surface(cr, plane.surface(), -plane.width() / 2.0, -plane.height() / 2.0);
  cairo_paint(cr);
  cairo_restore(cr);
  return c;
}

// A glowing gold ring with a clear middle, drawn nine-sliced around the focused button.
Canvas drawFocusMark() {
  const int s = 96;
  Canvas c(s, s);
  cairo_t* cr = c.cr();
  roundedRect(cr, 12, 12, s - 24, s - 24, 24);
  strokeGlow(cr, hex(0xffe07a), 30);
  strokeKeep(cr, palette::ink, 14);
  strokeKeep(cr, palette::gold, 10);
  strokeKeep(cr, hex(0xfffbe6), 3);
  return c;
}

// A keyboard key seen from above, nine-sliced to the width of its name.
Canvas drawKeyCap() {
  const int s = 72;
  Canvas c(s, s);
  cairo_t* cr = c.cr();
  roundedRect(cr, 3, 7, s - 6, s - 10, 14);
  setColor(cr, hex(0x5a6a9a));
  cairo_fill(cr);
  roundedRect(cr, 3, 3, s - 6, s - 12, 14);
  fillVertical(cr, 3, s - 9, hex(0xfdfdff), hex(0xc9d3ee), true);
  strokeKeep(cr, hex(0x5a6a9a), 3);
  cairo_new_path(cr);
  return c;
}

}  // namespace

void addDesktopPictures(AssetCatalogue& catalogue) {
  // The pause panel; its buttons stand on it.
  catalogue.addWordedPicture(
      "Pause/bg_pause.png", [](const Edition& e) { return panelWithTitle(560, 460, e.say("暂停", "Paused"), 48, 40); });
  catalogue.addWordedPicture("Pause/btn_resume.png", [](const Edition& e) {
    return capsuleButton(320, 100, e.say("继续", "Resume"), ButtonColor::Green, 44);
  });
  catalogue.addWordedPicture("Pause/btn_quit.png", [](const Edition& e) {
    return capsuleButton(320, 100, e.say("退出", "Quit"), ButtonColor::Pink, 44);
  });
  catalogue.addPicture("Common/focus_mark.png", drawFocusMark);
  catalogue.addPicture("Guide/key_cap.png", drawKeyCap);
  catalogue.addPicture("Icon/updraft.png", [] { return drawIcon(256); });
  // The sizes a desktop's icon theme looks for.
  for (int size : {16, 24, 32, 48, 64, 128, 256, 512})
    catalogue.addPicture("Icon/hicolor/" + std::to_string(size) + "/updraft.png", [size] { return drawIcon(size); });
}

}  // namespace assetgen
