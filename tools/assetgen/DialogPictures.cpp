// Dialog pictures: shared panels and controls, shop, plane figures, rewards, sign-in calendar,
// leaderboards and the achievement list with its task texts.

#include "Families.h"
#include "Shapes.h"
#include "Text.h"
#include "Widgets.h"

#include <cmath>
#include <string>
#include <vector>

namespace assetgen {
namespace {

// Big and strong enough to read over any screen, the orange start button included: twelve
// spokes on a dark disc of their own.
Canvas drawSpinner() {
  // The canvas is 180 square and the disc's radius is 90 - 4 = 86, which leaves a margin of four
  // pixels for the rim around it.
  const int s = 180;
  Canvas c(s, s);
  cairo_t* cr = c.cr();
  cairo_arc(cr, s / 2.0, s / 2.0, s / 2.0 - 4, 0, 2 * M_PI);
  setColor(cr, hex(0x0b1330, 0.78));
  cairo_fill_preserve(cr);
  strokeKeep(cr, hex(0x5ef2ff, 0.8), 4);
  // The fill and the rim both keep the disc's path. It has to go before the first spoke, or the
  // first cairo_stroke would draw the disc's edge again at spoke width.
  cairo_new_path(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 12; ++i) {
    // Spokes stand 30 degrees apart and run from radius 38 to 68. At radius 38 neighbours are
    // about 19.7 apart, more than the line width of 14, so their round inner ends stay separate.
    // The outer caps reach 68 + 7 = 75, still inside the disc of 86.
    double a = i * M_PI / 6;
    cairo_move_to(cr, s / 2.0 + 38 * std::cos(a), s / 2.0 + 38 * std::sin(a));
    cairo_line_to(cr, s / 2.0 + 68 * std::cos(a), s / 2.0 + 68 * std::sin(a));
    // Opacity climbs from 0.3 at i = 0 to 1.0 at i = 11, so the brightest spoke sits right beside
    // the faintest and the picture looks like a turning tail even when still. Cairo's y axis
    // points down, so the spokes brighten clockwise.
    setColor(cr, hex(0x8ff4ff, 0.3 + 0.7 * i / 11.0));
    cairo_set_line_width(cr, 14);
    cairo_stroke(cr);
  }
  return c;
}

Canvas drawTipBack() {
  Canvas c(520, 76);
  cairo_t* cr = c.cr();
  // The corner radius 36 is half the height of 72, which turns both ends into half circles. Change
  // the height and the radius has to follow.
  roundedRect(cr, 2, 2, 516, 72, 36);
  setColor(cr, hex(0x0b1330, 0.85));
  cairo_fill_preserve(cr);
  strokeKeep(cr, hex(0x5ef2ff, 0.7), 3);
  return c;
}

Canvas drawCloseButton() {
  return roundIconButton(
      80,
      [](cairo_t* cr, double cx, double cy, double r) {
        // Both strokes of the cross go into one path and are drawn by a single cairo_stroke. Arm
        // length and line width are fractions of r, so the cross keeps its proportions at whatever
        // radius roundIconButton hands in.
        cairo_move_to(cr, cx - r * 0.6, cy - r * 0.6);
        cairo_line_to(cr, cx + r * 0.6, cy + r * 0.6);
        cairo_move_to(cr, cx + r * 0.6, cy - r * 0.6);
        cairo_line_to(cr, cx - r * 0.6, cy + r * 0.6);
        setColor(cr, palette::white);
        cairo_set_line_width(cr, r * 0.32);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
      },
      "", ButtonColor::Pink);
}

Canvas drawEditField() {  // white text is typed on it, so it is a light glaze, not white
  Canvas c(260, 40);
  cairo_t* cr = c.cr();
  // The path lies one pixel inside the canvas, so a rim two pixels wide, centred on it, ends
  // exactly at the picture's edge and is not cut.
  roundedRect(cr, 1, 1, 258, 38, 10);
  setColor(cr, hex(0xffffff, 0.18));
  cairo_fill_preserve(cr);
  strokeKeep(cr, hex(0xffffff, 0.6), 2);
  return c;
}

// A panel with no title, filling its whole canvas. The property and reward dialogs have their
// title ribbons as separate pictures, so nothing here depends on the edition's language.
Canvas panel(int w, int h) {
  Canvas c(w, h);
  drawPanel(c.cr(), 0, 0, w, h, dialogPanelLook());
  return c;
}

// Serves as list row, item frame and dark cover alike; only size and colours differ. The two
// corners of a side take 2 * 18 = 36 pixels, and the smallest use, 72 by 46, leaves a side of 46 -
// 6 = 40, so a much lower row would need a smaller radius.
Canvas drawListRow(int w, int h, const Rgba& top, const Rgba& bottom, const Rgba& rim) {
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  roundedRect(cr, 3, 3, w - 6, h - 6, 18);
  fillVertical(cr, 0, h, top, bottom, true);
  strokeKeep(cr, rim, 3);
  return c;
}

Canvas drawStarIcon() {
  Canvas c(60, 60);
  drawStar(c.cr(), 30, 30, 29);
  return c;
}

// One label of the sign-in calendar. Both looks share size and shape and differ only in colours,
// so one can replace the other without moving anything.
Canvas drawDayLabel(int day, bool highlighted, const Edition& e) {
  const int w = 150, h = 46;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  roundedRect(cr, 2, 2, w - 4, h - 4, 21);
  if (highlighted)
    fillVertical(cr, 0, h, hex(0xffe07a), hex(0xf28a12), true);
  else
    fillVertical(cr, 0, h, hex(0x3a55b0), hex(0x1a2a6a), true);
  strokeKeep(cr, highlighted ? hex(0x8a3f00) : hex(0x8fe3ff), 3);
  // Drops the pill's path so that it cannot mix with anything the text drawing adds.
  cairo_new_path(cr);
  TextStyle s;
  s.size = 28;
  s.outline = highlighted ? hex(0x8a3f00) : palette::ink;
  s.outlineWidth = 4;
  const std::string text = e.say("第" + std::to_string(day) + "天", "Day " + std::to_string(day));
  // The text is fitted to 150 - 24 = 126 pixels, which keeps 12 free at each side where the pill
  // curves inwards. The outline is set before fitting, so the fitted style already carries it.
  drawTextCentered(cr, text, fitToWidth(text, s, w - 24), w / 2.0, h / 2.0);
  return c;
}

// Captions of the plane figures; their rows line up with the figures drawn beside them.
Canvas drawFigureCaptions(const Edition& e) {
  const int w = 250, h = 170;
  Canvas c(w, h);
  TextStyle s;
  s.size = 38;
  s.fill = hex(0xd6f7ff);
  s.fillBottom = hex(0x8fe3ff);
  s.outline = palette::ink;
  s.outlineWidth = 5;
  const std::string captions[3] = {e.say("速度：", "Speed:"), e.say("转向：", "Turning:"),
                                   e.say("加速能力：", "Boost:")};
  // Each value is the distance from the picture's lower edge to the bottom of a row, top row
  // first. The loop turns it into a text centre 24 pixels higher: with h = 170 the centres are 26,
  // 88 and 146. Move a row here only together with the figures beside it.
  const double rowBottoms[3] = {120, 58, 0};  // above the picture's lower edge
  for (int i = 0; i < 3; ++i) {
    // Each caption is fitted by itself, so a long one does not change the size of the other two.
    const TextStyle fitted = fitToWidth(captions[i], s, w - 8);
    TextSize t = measureText(captions[i], fitted);
    // drawTextCentered wants a centre, so half the measured width is added to 4 to make all
    // captions start at the same left edge. The width must be measured with the fitted style;
    // using s would shift any caption that fitting had changed.
    drawTextCentered(c.cr(), captions[i], fitted, 4 + t.width / 2, h - rowBottoms[i] - 24);
  }
  return c;
}

// The selected tab is 80 high instead of 70 and has larger text, but the width stays 190, so a
// change of selection does not disturb the tabs side by side.
Canvas drawTab(const std::string& text, bool selected) {
  int h = selected ? 80 : 70;
  return capsuleButton(190, h, text, selected ? ButtonColor::Gold : ButtonColor::Grey, selected ? 36 : 32);
}

Canvas drawDivider() {
  const int w = 554, h = 30;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  cairo_move_to(cr, 20, h / 2.0);
  cairo_line_to(cr, w - 20, h / 2.0);
  setColor(cr, hex(0x8fe3ff, 0.8));
  cairo_set_line_width(cr, 3);
  // The temporary vector lives until the end of this statement, which is enough because cairo
  // copies the dash lengths. The count 2 must match the number of values.
  cairo_set_dash(cr, std::vector<double>{14, 10}.data(), 2, 0);
  cairo_stroke(cr);
  // Drawn after the line so that the star covers the dashes in the middle.
  drawStar(cr, w / 2.0, h / 2.0, 13);
  return c;
}

// Place counts from 1 and must stay within 1 to 4, since place - 1 indexes the rims without a
// check.
Canvas drawHeadFrame(int place) {
  static const Rgba rims[4] = {hex(0xffd24a), hex(0xdfe6f0), hex(0xe09a5a), hex(0x8fe3ff)};
  Canvas c(86, 86);
  drawFaceRing(c.cr(), 43, 43, 41, 8, rims[place - 1]);
  return c;
}

// Place must be 1, 2 or 3: it indexes both colour tables and is also the number printed on the
// disc.
Canvas drawMedal(int place) {
  static const Rgba tops[3] = {hex(0xfff2a0), hex(0xffffff), hex(0xffc890)};
  static const Rgba bottoms[3] = {hex(0xf39a12), hex(0x9aa6ba), hex(0xb0602a)};
  const int w = 66, h = 76;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  // The sign mirrors one ribbon tail about the middle, x = 33. For -1 the points are (27, 40), (9,
  // 74), (21, 68) and (33, 74), the third making the notch. The tails come first so that the disc,
  // which reaches down to y = 57, hides their upper ends.
  for (int side : {-1, 1}) {
    polygonPath(cr, {{w / 2.0 + side * 6, 40}, {w / 2.0 + side * 24, 74}, {w / 2.0 + side * 12, 68}, {w / 2.0, 74}});
    setColor(cr, side < 0 ? hex(0xe0326e) : hex(0x2a8fe0));
    cairo_fill(cr);
  }
  cairo_arc(cr, w / 2.0, 30, 27, 0, 2 * M_PI);
  // The gradient runs from 30 - 27 = 3 to 30 + 27 = 57, exactly the height of the disc, so both
  // colours show in full.
  fillVertical(cr, 3, 57, tops[place - 1], bottoms[place - 1], true);
  strokeKeep(cr, hex(0x5a3a10), 3);
  cairo_new_path(cr);
  TextStyle s;
  s.family = kDigitFont;
  s.size = 30;
  s.outline = hex(0x5a3a10);
  s.outlineWidth = 4;
  drawTextCentered(cr, std::to_string(place), s, w / 2.0, 30);
  return c;
}

// The name is the file name without folder or extension. Both languages are kept because the
// choice is made only when the picture is drawn.
struct TaskText {
  std::string name, chinese, english;
};

// The task texts of the achievement list, one per row of the achievement table.
std::vector<TaskText> taskTexts() {
  std::vector<TaskText> list;
  // Each number goes into the file name as well as both texts: 200 gives txt_flight_200 and "Reach
  // 200 m". Changing a threshold therefore renames the picture, and whatever loads it must change
  // too.
  for (int m : {200, 500, 700, 1000, 1500, 2000, 2500, 3000}) {
    const std::string n = std::to_string(m);
    list.push_back({"txt_flight_" + n, "飞行距离达到" + n + "米", "Reach " + n + " m"});
  }
  for (int d : {5, 20, 50, 100, 200, 300}) {
    const std::string n = std::to_string(d);
    list.push_back({"txt_dead_" + n, "累计坠毁" + n + "次", "Crash " + n + " times"});
  }
  for (int s : {60, 120, 240, 300}) {
    const std::string n = std::to_string(s);
    list.push_back({"txt_acceleration_" + n, "单局加速" + n + "秒", "Boost " + n + " s in a run"});
  }
  return list;
}

Canvas drawTaskText(const std::string& text) { return label(text, 32, hex(0xffffff), hex(0xd6f7ff), palette::ink); }

}  // namespace

// Pictures without words go in through addPicture; those with words go through addWordedPicture,
// whose drawing function receives the edition and picks the text with say. The paths are the names
// the pictures are known by, so keep them in step with their users.
void addDialogPictures(AssetCatalogue& catalogue) {
  catalogue.addPicture("Common/bg_loading.png", drawSpinner);
  catalogue.addPicture("Common/bg_common_tip.png", drawTipBack);
  catalogue.addPicture("Common/btn_close.png", drawCloseButton);
  catalogue.addPicture("Common/bg_white.png", drawEditField);
  catalogue.addPicture("Common/bg_common.png", [] { return panel(650, 1000); });

  catalogue.addPicture("Shop/icon_star.png", drawStarIcon);
  // The buy, use and in-use buttons are all 160 by 72, so one can take the place of another in a
  // shop row.
  catalogue.addWordedPicture("Shop/btn_buy.png", [](const Edition& e) {
    return capsuleButton(160, 72, e.say("购买", "Buy"), ButtonColor::Gold, 32);
  });
  catalogue.addWordedPicture("Shop/btn_use.png", [](const Edition& e) {
    return capsuleButton(160, 72, e.say("使用", "Use"), ButtonColor::Green, 32);
  });
  catalogue.addWordedPicture("Shop/btn_using.png", [](const Edition& e) {
    return capsuleButton(160, 72, e.say("使用中", "In use"), ButtonColor::Grey, 30);
  });
  catalogue.addWordedPicture("Shop/title_air.png",
                             [](const Edition& e) { return titleRibbon(e.say("飞机商店", "Plane Shop"), 44); });
  catalogue.addPicture("Shop/frame_num.png",
                       [] { return drawListRow(560, 160, hex(0x2b3f86), hex(0x18245a), hex(0x8fe3ff)); });

  catalogue.addWordedPicture("Sign/btn_get.png", [](const Edition& e) {
    return capsuleButton(200, 84, e.say("领取", "Claim"), ButtonColor::Pink, 38);
  });
  // Makes 14 labels, Sign/txt_1_1.png to Sign/txt_7_2.png; variant 2 is the highlighted one. Day
  // and variant are captured by value, so the drawing does not depend on the loop still running.
  for (int day = 1; day <= 7; ++day)
    for (int variant = 1; variant <= 2; ++variant)
      catalogue.addWordedPicture("Sign/txt_" + std::to_string(day) + "_" + std::to_string(variant) + ".png",
                                 [day, variant](const Edition& e) { return drawDayLabel(day, variant == 2, e); });
  catalogue.addWordedPicture("Sign/bg_qiandao.png", [](const Edition& e) {
    return panelWithTitle(684, 900, e.say("每日签到", "Daily Sign-in"));
  });
  catalogue.addPicture("Sign/frame_wupin.png",
                       [] { return drawListRow(184, 188, hex(0x3a55b0), hex(0x1a2a6a), hex(0x8fe3ff)); });
  // A see-through black cover of the same 184 by 188 size and corners as frame_wupin, so laid over
  // that frame it darkens exactly its shape.
  catalogue.addPicture("Sign/frame_mengban.png", [] {
    return drawListRow(184, 188, hex(0x000000, 0.55), hex(0x000000, 0.65), hex(0x000000, 0.3));
  });
  catalogue.addWordedPicture("Sign/icon_get.png",
                             [](const Edition& e) { return stamp(e.say("已领取", "Claimed"), 124, hex(0x32b24a)); });

  catalogue.addPicture("Property/bg_property.png", [] { return panel(560, 660); });
  catalogue.addWordedPicture("Property/title_property.png",
                             [](const Edition& e) { return titleRibbon(e.say("飞机属性", "Plane Figures"), 44); });
  catalogue.addWordedPicture("Property/font_1.png", drawFigureCaptions);

  catalogue.addWordedPicture("Getprops/btn_ok.png", [](const Edition& e) {
    return capsuleButton(200, 84, e.say("确定", "OK"), ButtonColor::Green, 38);
  });
  catalogue.addPicture("Getprops/bg_jinbi.png", [] { return panel(470, 420); });
  catalogue.addWordedPicture("Getprops/title_get.png",
                             [](const Edition& e) { return titleRibbon(e.say("恭喜获得", "You Got"), 44); });
  catalogue.addPicture("Getprops/bg_get.png", [] { return panel(560, 680); });

  // Four tabs come out of this loop: "normal" is the low grey look and "pre" the taller gold one,
  // for each of the two boards.
  for (bool selected : {false, true}) {
    const std::string state = selected ? "pre" : "normal";
    catalogue.addWordedPicture("Rank/btn_gold_" + state + ".png",
                               [selected](const Edition& e) { return drawTab(e.say("金币榜", "Stars"), selected); });
    catalogue.addWordedPicture("Rank/btn_score_" + state + ".png",
                               [selected](const Edition& e) { return drawTab(e.say("得分榜", "Scores"), selected); });
  }
  catalogue.addPicture("Rank/bg_rank.png", [] { return panel(620, 1000); });
  catalogue.addPicture("Rank/bg_line.png", drawDivider);
  catalogue.addPicture("Rank/frame_pm.png",
                       [] { return drawListRow(554, 88, hex(0xeaf6ff), hex(0xc8e2f6), hex(0x4ba2d2)); });
  // Same size as frame_pm, so this gold row can stand in the list in place of a blue one.
  catalogue.addPicture("Rank/frame_ziji.png",
                       [] { return drawListRow(554, 88, hex(0xfff6d0), hex(0xffe08a), hex(0xf39a12)); });
  // There are four head frames but only three medals below, matching the lengths of the colour
  // tables in drawHeadFrame and drawMedal.
  for (int place = 1; place <= 4; ++place)
    catalogue.addPicture("Rank/head_bg" + std::to_string(place) + ".png", [place] { return drawHeadFrame(place); });
  catalogue.addPicture("Rank/frame_paiming.png",
                       [] { return drawListRow(72, 46, hex(0x3a55b0), hex(0x1a2a6a), hex(0x8fe3ff)); });
  for (int place = 1; place <= 3; ++place)
    catalogue.addPicture("Rank/icon_" + std::to_string(place) + ".png", [place] { return drawMedal(place); });

  catalogue.addWordedPicture("Achievement/title_achievement.png",
                             [](const Edition& e) { return titleRibbon(e.say("成就", "Achievements"), 44); });
  catalogue.addPicture("Achievement/frame_txt.png",
                       [] { return drawListRow(560, 100, hex(0x2b3f86), hex(0x18245a), hex(0x8fe3ff)); });
  catalogue.addWordedPicture("Achievement/bg_reach.png",
                             [](const Edition& e) { return stamp(e.say("已达成", "Done"), 96, hex(0xe0326e)); });
  // The lambda captures a copy of the task. The list is a temporary that ends with the loop, so a
  // captured reference would dangle if the picture were drawn later.
  for (const TaskText& task : taskTexts())
    catalogue.addWordedPicture("Achievement/txt/" + task.name + ".png",
                               [task](const Edition& e) { return drawTaskText(e.say(task.chinese, task.english)); });
}

}  // namespace assetgen
