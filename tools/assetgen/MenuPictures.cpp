// Front screens: studio logo, main menu, its buttons, the guide and the player profile.

#include "Families.h"
#include "Shapes.h"
#include "Text.h"
#include "Widgets.h"

#include <cmath>
#include <random>
#include <string>

namespace assetgen {
namespace {

// Paints the front screens' pictures with cairo and registers them under their paths. The draw
// functions are independent of one another: each makes its own canvas, or has a widget helper make
// it, and returns it. Pictures with words take an Edition and pick their text through e.say, and
// addMenuPictures registers those with addWordedPicture and the rest with addPicture. Random
// shapes come from generators with fixed seeds, so a rebuild with the same standard library
// repeats them. Within a picture the order of calls is the stacking order, later shapes covering
// earlier ones.
constexpr int kScreenW = 750;
constexpr int kScreenH = 1334;

// Stars fall in the upper 80 percent of the height, down to about 1067 on a 1334-pixel screen.
// Their opacity grows with their radius, from 0.55 at 0.6 to 0.95 at 2.2, so it stays below 1.
void starrySky(cairo_t* cr, int w, int h, const Rgba& top, const Rgba& bottom, std::uint32_t seed, int stars) {
  cairo_rectangle(cr, 0, 0, w, h);
  fillVertical(cr, 0, h, top, bottom);
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> x(0, w), y(0, h * 0.8), r(0.6, 2.2);
  for (int i = 0; i < stars; ++i) {
    // Separate declarations fix the order of the three draws. As arguments of one call their order
    // would be up to the compiler, and the same seed could give another sky.
    double sx = x(rng), sy = y(rng), sr = r(rng);
    cairo_arc(cr, sx, sy, sr, 0, 2 * M_PI);
    setColor(cr, hex(0xffffff, 0.4 + sr / 4));
    cairo_fill(cr);
  }
}

// A column of glowing stones, the same stone look as the course walls.
void stonePillar(cairo_t* cr, double x, double bottom, double height, double width) {
  // The seed comes from position and height, 40 * 7 + 900 = 1180 for the left pillar, so the two
  // pillars are jittered differently. The sum must not be negative, as converting a negative
  // double to an unsigned type is undefined.
  std::mt19937 rng(static_cast<std::uint32_t>(x * 7 + height));
  std::uniform_real_distribution<double> j(-0.12, 0.12);
  // Stones are stacked upwards from the bottom. They are 0.9 widths high but only 0.8 apart, so
  // they overlap: at width 80 a 72-pixel stone sits every 64 pixels, and a height of 900 takes 15
  // of them.
  for (double y = bottom; y > bottom - height; y -= width * 0.8) {
    cairo_save(cr);
    cairo_translate(cr, x + width * j(rng), y);
    // The shared range of 0.12 gives a sideways shift of up to 9.6 pixels at width 80 and, times
    // 3, a tilt of up to 0.36 radians.
    cairo_rotate(cr, j(rng) * 3);
    roundedRect(cr, -width / 2, -width * 0.45, width, width * 0.9, width * 0.25);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    strokeGlow(cr, hex(0x5ef2ff, 0.8), 14, 3);
    fillRadial(cr, -width * 0.15, -width * 0.2, width, hex(0x5a6aa8), hex(0x1a2150), true);
    strokeKeep(cr, hex(0xaef8ff), 2);
    // Cairo's save and restore do not cover the current path, so the stone's outline has to be
    // dropped by hand.
    cairo_new_path(cr);
    cairo_restore(cr);
  }
}

Canvas drawMenuBackground() {
  Canvas c(kScreenW, kScreenH);
  cairo_t* cr = c.cr();
  starrySky(cr, kScreenW, kScreenH, hex(0x0a1236), hex(0x7a3a6a), 7, 220);
  glowDisc(cr, 560, 260, 220, hex(0xfff0c0, 0.25));
  cairo_arc(cr, 560, 260, 70, 0, 2 * M_PI);
  // The gradient's centre lies 20 pixels up and left of the disc's, which puts the bright spot off
  // centre.
  fillRadial(cr, 540, 240, 80, hex(0xfffbe6), hex(0xffd27a));
  stonePillar(cr, 40, kScreenH - 180, 900, 80);
  stonePillar(cr, kScreenW - 40, kScreenH - 180, 760, 80);
  return c;
}

Canvas drawCloud() {
  const int w = 750, h = 360;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  std::mt19937 rng(11);
  // With radii up to 110, the margin of 120 keeps the puffs' circles inside the picture above and
  // below. Sideways they are stretched to as much as 198, so those near the 80-pixel margin are
  // cut by the edge.
  std::uniform_real_distribution<double> x(80, w - 80), y(120, h - 120), r(50, 110);
  for (int i = 0; i < 14; ++i) {
    cairo_save(cr);
    double cx = x(rng), cy = y(rng), rr = r(rng);
    // Moving before scaling matters: the other way round, the 1.8 would multiply cx as well and
    // push puffs off the picture.
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1.8, 1);
    glowDisc(cr, 0, 0, rr, hex(0xffffff, 0.22));
    cairo_restore(cr);
  }
  return c;
}

Canvas drawTitle(const Edition& e) {
  const int w = 640, h = 300;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  glowDisc(cr, w / 2.0, h * 0.45, 260, hex(0x5ef2ff, 0.25));
  TextStyle big;
  big.family = kDigitFont;
  big.size = 120;
  big.fill = hex(0xffffff);
  big.fillBottom = hex(0x8ff4ff);
  big.outline = palette::ink;
  big.outlineWidth = 14;
  big.shadow = hex(0x000000, 0.4);
  big.shadowOffset = 6;
  drawTextCentered(cr, "UPDRAFT", big, w / 2.0, h * 0.4);
  TextStyle sub;
  sub.size = 58;
  sub.fill = hex(0xfff6b0);
  sub.fillBottom = hex(0xffb020);
  sub.outline = hex(0x6a2a00);
  sub.outlineWidth = 9;
  const std::string tagline = e.say("纸飞机冲天", "Paper Plane Skyward");
  // The two taglines differ in length, so the style is fitted to 560 pixels, which leaves 40 on
  // either side.
  drawTextCentered(cr, tagline, fitToWidth(tagline, sub, w - 80), w / 2.0, h * 0.78);
  paperPlaneEmblem(cr, w - 36, 40, 30);
  return c;
}

Canvas drawGround() {
  const int w = 750, h = 320;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  cairo_move_to(cr, 0, h);
  cairo_line_to(cr, 0, 120);
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> y(60, 160);
  for (int x = 40; x <= w; x += 40) cairo_line_to(cr, x, y(rng));
  cairo_line_to(cr, w, h);
  cairo_close_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The glow goes on before the fill, which then covers its inner half and leaves the light along
  // the outside of the ridge. The fill uses the same path, so nothing may clear it in between.
  strokeGlow(cr, hex(0x5ef2ff, 0.9), 18, 4);
  fillVertical(cr, 50, h, hex(0x2a3a7a), hex(0x0a1030));
  return c;
}

Canvas drawFaceRingPicture(int size, double thickness, const Rgba& rim) {
  Canvas c(size, size);
  drawFaceRing(c.cr(), size / 2.0, size / 2.0, size / 2.0 - 2, thickness, rim);
  return c;
}

Canvas drawGoldPlate() {
  Canvas c(250, 56);
  cairo_t* cr = c.cr();
  // A radius of 26 is half of the 52-pixel height, which makes the ends full half circles. The
  // 2-pixel inset leaves room for the outer half of the 3-pixel rim.
  roundedRect(cr, 2, 2, 246, 52, 26);
  fillVertical(cr, 0, 56, hex(0x131c48, 0.9), hex(0x0b1330, 0.9), true);
  strokeKeep(cr, palette::gold, 3);
  return c;
}

// The header's mark while the server cannot be reached: a signal fan, struck through.
Canvas drawOfflineMark() {
  constexpr int kSize = 56;
  Canvas c(kSize, kSize);
  cairo_t* cr = c.cr();
  const double cx = kSize / 2.0, cy = kSize / 2.0;
  cairo_arc(cr, cx, cy, kSize / 2.0 - 2, 0, 2 * M_PI);
  fillVertical(cr, 0, kSize, hex(0x131c48, 0.92), hex(0x0b1330, 0.92), true);
  strokeKeep(cr, hex(0xff6b5e), 3);
  cairo_new_path(cr);
  const double base = cy + 11;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (double r : {8.0, 15.0, 22.0}) {
    // Cairo's y axis points down, so negative angles lie above the centre. The arc runs from about
    // -140 to -40 degrees, a fan of some 100 degrees centred on straight up.
    cairo_arc(cr, cx, base, r, -M_PI * 0.78, -M_PI * 0.22);
    strokeKeep(cr, hex(0xd8def5), 4);
    // cairo_arc draws a line from the current point if there is one, so without this the arcs
    // would be joined to each other.
    cairo_new_path(cr);
  }
  cairo_arc(cr, cx, base, 3, 0, 2 * M_PI);
  setColor(cr, hex(0xd8def5));
  cairo_fill(cr);
  // The stroke through the fan comes last, to lie over it. Its ends are about 21 pixels from the
  // centre, inside the 26-pixel disc.
  cairo_move_to(cr, cx - 15, cy - 15);
  cairo_line_to(cr, cx + 15, cy + 15);
  strokeKeep(cr, hex(0xff6b5e), 5);
  cairo_new_path(cr);
  return c;
}

Canvas drawStarPicture(int size) {
  Canvas c(size, size);
  drawStar(c.cr(), size / 2.0, size / 2.0, size / 2.0 - 1);
  return c;
}

// On and off share one glyph. The off state adds the strike after the glyph, so it lies on top,
// and turns the button grey.
Canvas drawSwitch(const IconPainter& glyph, bool on) {
  return roundIconButton(
      96,
      [glyph, on](cairo_t* cr, double cx, double cy, double r) {
        glyph(cr, cx, cy, r);
        if (!on) icons::strikeThrough(cr, cx, cy, r);
      },
      "", on ? ButtonColor::Cyan : ButtonColor::Grey);
}

Canvas drawGuide(const Edition& e) {  // how to play, over the night sky
  Canvas c(kScreenW, kScreenH);
  cairo_t* cr = c.cr();
  starrySky(cr, kScreenW, kScreenH, hex(0x0a1236), hex(0x1c2f72), 9, 160);
  TextStyle title;
  title.size = 64;
  title.fill = hex(0xfff6b0);
  title.fillBottom = hex(0xffb020);
  title.outline = hex(0x6a2a00);
  title.outlineWidth = 9;
  drawTextCentered(cr, e.say("玩法说明", "How to Play"), title, kScreenW / 2.0, 170);

  // A phone tilted both ways with the plane turning with it.
  double cx = kScreenW / 2.0, cy = 520;
  for (int side : {-1, 1}) {
    cairo_save(cr);
    cairo_translate(cr, cx + side * 150, cy);
    // Positive angles turn clockwise here, so the left phone leans left and the right one leans
    // right, by about 20 degrees. The phone is drawn round its own centre, which the translation
    // has put at x = 225 or 525.
    cairo_rotate(cr, side * 0.35);
    roundedRect(cr, -70, -130, 140, 260, 22);
    fillVertical(cr, -130, 130, hex(0x3a4a8a), hex(0x1a2150), true);
    strokeKeep(cr, hex(0xaef8ff), 5);
    cairo_new_path(cr);
    roundedRect(cr, -56, -108, 112, 200, 8);
    setColor(cr, hex(0x0a1236));
    cairo_fill(cr);
    paperPlaneEmblem(cr, 0, 0, 40);
    cairo_restore(cr);
    // The curved arrow of the tilt.
    cairo_new_path(cr);
    // This is drawn after the restore, in page coordinates. The two ranges mirror each other about
    // 1.5 pi, which is straight up: 1.18 matches 1.82 and 1.38 matches 1.62. A change to one side
    // needs its counterpart on the other.
    cairo_arc(cr, cx, cy + 260, 250, side < 0 ? M_PI * 1.18 : M_PI * 1.62, side < 0 ? M_PI * 1.38 : M_PI * 1.82);
    setColor(cr, palette::gold);
    cairo_set_line_width(cr, 10);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  }

  TextStyle body;
  body.size = 40;
  body.outline = palette::ink;
  body.outlineWidth = 6;
  const std::string lines[3] = {
      e.say("左右倾斜手机，控制纸飞机的方向", "Tilt the phone left and right to steer"),
      e.say("碰到石壁会被弹开，碰到陷阱会坠毁", "Stone walls bounce you off, traps crash you"),
      e.say("收集星星，拾取加速、护盾和磁铁", "Collect stars, speed-ups, shields and magnets")};
  for (int i = 0; i < 3; ++i)
    drawTextCentered(cr, lines[i], fitToWidth(lines[i], body, kScreenW - 60), cx, 800 + i * 70);
  // The stars' lower tips reach about 1005 + 26 = 1031, just above the band that has to stay
  // clear.
  for (int i = 0; i < 3; ++i) drawStar(cr, cx - 80 + i * 80, 1005, 26);
  // The band from 1040 to 1190 stays clear: the desktop shows its steering keys there.
  TextStyle tap = body;
  tap.size = 46;
  tap.fill = hex(0x8ff4ff);
  tap.fillBottom = hex(0x5ef2ff);
  drawTextCentered(cr, e.say("点击屏幕开始飞行", "Tap the screen to fly"), tap, cx, 1225);
  return c;
}

Canvas drawNamePlate() {
  Canvas c(420, 76);
  cairo_t* cr = c.cr();
  roundedRect(cr, 3, 3, 414, 70, 35);
  fillVertical(cr, 0, 76, hex(0x0b1330), hex(0x1a2a6a), true);
  strokeKeep(cr, hex(0x8fe3ff), 4);
  return c;
}

// The pencil is built upright round the origin, and the 45-degree turn set beforehand tilts it as
// a whole. The tip at (0, 22) lands near (10, 42), at the lower left, and the pink end at the
// upper right.
Canvas drawPencil() {
  const int s = 52;
  Canvas c(s, s);
  cairo_t* cr = c.cr();
  cairo_translate(cr, s / 2.0, s / 2.0);
  cairo_rotate(cr, M_PI / 4);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_rectangle(cr, -7, -20, 14, 30);
  fillVertical(cr, -20, 10, hex(0xffe07a), hex(0xf28a12), true);
  strokeKeep(cr, palette::ink, 2);
  cairo_new_path(cr);
  polygonPath(cr, {{-7, 10}, {7, 10}, {0, 22}});
  setColor(cr, hex(0xffe2c8));
  cairo_fill_preserve(cr);
  strokeKeep(cr, palette::ink, 2);
  cairo_new_path(cr);
  cairo_rectangle(cr, -7, -24, 14, 6);
  setColor(cr, hex(0xff7a9a));
  cairo_fill(cr);
  return c;
}

// The radius of 98 leaves 2 pixels to the edge. addMenuPictures passes faces 1 to 4.
Canvas drawFacePicture(int face) {
  Canvas c(200, 200);
  drawFace(c.cr(), 100, 100, 98, face);
  return c;
}

}  // namespace

void addMenuPictures(AssetCatalogue& catalogue) {
  catalogue.addWordedPicture("Common/logo_com.png", studioLogo);
  catalogue.addPicture("Hall/main_bg1.png", drawMenuBackground);
  catalogue.addPicture("Hall/bg_2.png", drawCloud);
  catalogue.addWordedPicture("Hall/bg_title.png", drawTitle);
  catalogue.addPicture("Hall/main_bg2.png", drawGround);
  catalogue.addPicture("Hall/frame_touxiang.png", [] { return drawFaceRingPicture(120, 10, palette::gold); });
  catalogue.addPicture("Hall/bg_gold_circle.png", drawGoldPlate);
  catalogue.addPicture("Hall/bg_gold_star.png", [] { return drawStarPicture(56); });
  catalogue.addPicture("Hall/icon_offline.png", drawOfflineMark);
  // One row per labelled round button, so a new button of this kind needs just another line in the
  // table below.
  struct RoundButton {
    const char* path;
    IconPainter icon;
    const char* chinese;
    const char* english;
    ButtonColor color;
  };
  const RoundButton roundButtons[] = {
      {"Hall/icon_qiandao.png", icons::calendar, "签到", "Sign in", ButtonColor::Pink},
      {"Hall/btn_rank.png", icons::trophy, "排行", "Ranks", ButtonColor::Purple},
      {"Maingame/btn_home.png", icons::home, "首页", "Home", ButtonColor::Cyan},
      {"Maingame/btn_task.png", icons::tasks, "任务", "Tasks", ButtonColor::Green},
      {"Maingame/btn_set.png", icons::settings, "设置", "Settings", ButtonColor::Purple},
      {"Maingame/btn_shop.png", icons::shop, "商店", "Shop", ButtonColor::Gold},
  };
  // The lambda copies the row because the table is local to this function, and a reference would
  // dangle if the painter were called after the return.
  for (const RoundButton& b : roundButtons)
    catalogue.addWordedPicture(
        b.path, [b](const Edition& e) { return roundIconButton(128, b.icon, e.say(b.chinese, b.english), b.color); });

  catalogue.addWordedPicture("Login/btn_start.png", [](const Edition& e) {
    return capsuleButton(390, 132, e.say("开始游戏", "Start"), ButtonColor::Gold, 56);
  });
  catalogue.addWordedPicture("Login/btn_return.png", [](const Edition& e) {
    return capsuleButton(390, 124, e.say("再来一局", "Play Again"), ButtonColor::Gold, 52);
  });
  catalogue.addPicture("Maingame/btn_sound.png", [] { return drawSwitch(icons::sound, true); });
  catalogue.addPicture("Maingame/btn_nosound.png", [] { return drawSwitch(icons::sound, false); });
  catalogue.addPicture("Maingame/btn_shock.png", [] { return drawSwitch(icons::vibration, true); });
  catalogue.addPicture("Maingame/btn_noshock.png", [] { return drawSwitch(icons::vibration, false); });

  catalogue.addWordedPicture("Guide/bg_guide1.png", drawGuide);

  catalogue.addWordedPicture("Information/bg_imformation.png",
                             [](const Edition& e) { return panelWithTitle(640, 720, e.say("个人信息", "Profile")); });
  catalogue.addPicture("Information/frame_touxiang.png", [] { return drawFaceRingPicture(160, 12, palette::gold); });
  catalogue.addPicture("Information/bg_name.png", drawNamePlate);
  catalogue.addPicture("Information/icon_xiugai.png", drawPencil);
  // The face number is both the file's suffix and the argument of the painter: face 3 becomes
  // h3.png. It is captured by value, so each painter keeps its own number.
  for (int face = 1; face <= 4; ++face)
    catalogue.addPicture("Information/head_big/h" + std::to_string(face) + ".png",
                         [face] { return drawFacePicture(face); });
}

}  // namespace assetgen
