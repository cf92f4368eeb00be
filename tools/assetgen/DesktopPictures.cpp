// Pictures only the desktop edition shows: the pause overlay and the program's icon.

#include "Families.h"
#include "Shapes.h"
#include "Widgets.h"

#include <algorithm>

namespace assetgen {
namespace {

// A night-sky tile with the first plane climbing across it.
Canvas drawIcon() {
  const int s = 256;
  Canvas c(s, s);
  cairo_t* cr = c.cr();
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

}  // namespace

void addDesktopPictures(AssetCatalogue& catalogue) {
  // The pause panel; its buttons stand on it.
  catalogue.addPicture("Pause/bg_pause.png", [] { return panelWithTitle(560, 460, "暂停", 48, 40); });
  catalogue.addPicture("Pause/btn_resume.png", [] { return capsuleButton(320, 100, "继续", ButtonColor::Green, 44); });
  catalogue.addPicture("Pause/btn_quit.png", [] { return capsuleButton(320, 100, "退出", ButtonColor::Pink, 44); });
  catalogue.addPicture("Icon/updraft.png", drawIcon);
}

}  // namespace assetgen
