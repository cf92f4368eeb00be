// Pictures only the desktop edition shows: the pause overlay and the program's icon.

#include "Families.h"
#include "Shapes.h"
#include "Widgets.h"

#include <algorithm>

namespace assetgen {
namespace {

// The pause panel: a dialog panel under a ribbon title; the buttons stand on it.
Canvas drawPausePanel() {
  const int w = 560, h = 460;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  drawPanel(cr, 0, 40, w, h - 40, dialogPanelLook());
  Canvas ribbon = titleRibbon("暂停", 48);
  cairo_set_source_surface(cr, ribbon.surface(), (w - ribbon.width()) / 2.0, 0);
  cairo_paint(cr);
  return c;
}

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
  catalogue.addPicture("Pause/bg_pause.png", drawPausePanel);
  catalogue.addPicture("Pause/btn_resume.png", [] { return capsuleButton(320, 100, "继续", ButtonColor::Green, 44); });
  catalogue.addPicture("Pause/btn_quit.png", [] { return capsuleButton(320, 100, "退出", ButtonColor::Pink, 44); });
  catalogue.addPicture("Icon/updraft.png", drawIcon);
}

}  // namespace assetgen
