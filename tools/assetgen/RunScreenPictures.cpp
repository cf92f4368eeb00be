// The run's heads-up pictures and the run-end screens: prop bar, banner, chevrons, star counter,
// relive button, result titles and rank cards, and the preloaded effect frames.

#include "Families.h"
#include "Shapes.h"
#include "Text.h"
#include "Widgets.h"

#include <cmath>
#include <random>
#include <string>

namespace assetgen {
namespace {

// The layers nest inside the 132 px square: the glow fades out at radius 66, and the disc has
// radius 60 with a 6 px rim, so the rim ends at 63 and is not cut. The plate for the word is
// painted last and covers the disc's lower part.
Canvas drawPropButton(const Edition& e) {
  const int s = 132;
  Canvas c(s, s);
  cairo_t* cr = c.cr();
  double cx = s / 2.0, r = s / 2.0 - 6;
  glowDisc(cr, cx, cx, s / 2.0, hex(0xffd24a, 0.5));
  cairo_arc(cr, cx, cx, r, 0, 2 * M_PI);
  fillRadial(cr, cx, cx * 0.8, r, hex(0x3a55b0, 0.95), hex(0x131c48, 0.95), true);
  strokeKeep(cr, palette::gold, 6);
  // The preserving fill and stroke leave the circle in the path. Without this reset cairo would
  // join the next arc to it with a line and stroke both circles again.
  cairo_new_path(cr);
  cairo_arc(cr, cx, cx, r - 10, 0, 2 * M_PI);
  strokeKeep(cr, hex(0xffffff, 0.35), 2);
  cairo_new_path(cr);
  roundedRect(cr, cx - 38, s - 34, 76, 28, 14);
  fillVertical(cr, s - 34, s - 6, hex(0xffe07a), hex(0xf28a12), true);
  strokeKeep(cr, hex(0x8a3f00), 2);
  cairo_new_path(cr);
  TextStyle t;
  t.size = 19;
  t.outline = hex(0x8a3f00);
  t.outlineWidth = 3;
  const std::string word = e.say("使用", "USE");
  // The word is centred on the plate, which spans y 98 to 126, and may be 66 wide at most, 5 px
  // short of the plate's 76 on either side.
  drawTextCentered(cr, word, fitToWidth(word, t, 66), cx, s - 20);
  return c;
}

// The origin moves to the canvas centre before the turn, so the hand is described upright around
// (0, 0). A negative angle turns counter-clockwise because y grows downwards, which tips the
// raised finger to the left.
Canvas drawFinger() {  // a gloved hand pointing up and to the left, towards the prop bar
  const int w = 84, h = 100;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  cairo_translate(cr, w / 2.0, h / 2.0);
  cairo_rotate(cr, -0.5);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  roundedRect(cr, -9, -46, 18, 50, 9);   // index finger
  roundedRect(cr, -24, -6, 48, 46, 14);  // fist
  setColor(cr, palette::white);
  cairo_fill_preserve(cr);
  strokeKeep(cr, palette::ink, 3);
  cairo_new_path(cr);
  // The three creases at x = -8, 2 and 12 collect in one path and are stroked together below.
  for (int i = 0; i < 3; ++i) {
    cairo_move_to(cr, -8 + i * 10, 4);
    cairo_line_to(cr, -8 + i * 10, 16);
  }
  setColor(cr, hex(0x8a93a6));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  return c;
}

// The band keeps one hue and varies in opacity: it rises from 0 at the left edge to 0.85 at x =
// 150, holds until x = 600 and falls back to 0, so the banner has no hard ends.
Canvas drawBannerBack() {
  const int w = 750, h = 112;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
  cairo_pattern_add_color_stop_rgba(p, 0, 0.9, 0.15, 0.4, 0);
  cairo_pattern_add_color_stop_rgba(p, 0.2, 0.9, 0.15, 0.4, 0.85);
  cairo_pattern_add_color_stop_rgba(p, 0.8, 0.9, 0.15, 0.4, 0.85);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.9, 0.15, 0.4, 0);
  cairo_rectangle(cr, 0, 14, w, h - 28);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // The lines are 4 px wide and centred on y = 12 and y = 100, so they cover 10 to 14 and 98 to
  // 102 and just touch the band, which spans 14 to 98.
  for (double y : {12.0, h - 12.0}) {
    cairo_move_to(cr, w * 0.08, y);
    cairo_line_to(cr, w * 0.92, y);
  }
  setColor(cr, hex(0xffd24a, 0.9));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  return c;
}

// Opacity drops by a quarter per step: 1, 0.75 and 0.5 for k = 1, 2 and 3. From k = 6 on it would
// be negative.
Canvas drawChevron(int k) {  // k = 1 is the top, brightest chevron of a group
  const int w = 132, h = 72;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  double alpha = 1.0 - 0.25 * (k - 1);
  polygonPath(cr,
              {{w / 2.0, 4}, {w - 6.0, h - 24.0}, {w - 30.0, h - 6.0}, {w / 2.0, 32}, {30, h - 6.0}, {6, h - 24.0}});
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The glow goes first and keeps the path; the fill then reuses it and covers the inner half of
  // the glow, leaving the halo outside the edge.
  strokeGlow(cr, hex(0x5ef2ff, alpha), 12, 3);
  fillVertical(cr, 0, h, hex(0xffffff, alpha), hex(0x5ef2ff, alpha * 0.8));
  return c;
}

// The plate runs from x = 36 to 246, and its radius of half the height makes the ends round. The
// star is drawn afterwards so that it covers the left end.
Canvas drawStarCounter() {  // "+" at x = 75 and the count centred at x = 168 sit on the plate
  const int w = 250, h = 72;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  roundedRect(cr, 36, 12, w - 40, h - 24, (h - 24) / 2.0);
  fillVertical(cr, 12, h - 12, hex(0x131c48, 0.85), hex(0x0b1330, 0.85), true);
  strokeKeep(cr, hex(0xffd24a, 0.9), 3);
  cairo_new_path(cr);
  drawStar(cr, 34, h / 2.0, 32);
  return c;
}

Canvas drawReliveButton(const Edition& e) {
  // The shift of 40 puts the label's centre at x = 260 and leaves it 278.4 px, so it starts no
  // further left than about 121. The icon disc below ends at 78 + 34 = 112, so the two do not
  // meet.
  Canvas c = capsuleButton(440, 136, e.say("看视频复活", "Watch to Relive"), ButtonColor::Pink, 44, 40);
  cairo_t* cr = c.cr();
  double cx = 78, cy = 62;
  cairo_arc(cr, cx, cy, 34, 0, 2 * M_PI);
  setColor(cr, palette::white);
  cairo_fill(cr);
  // The triangle reaches 10 to the left and 20 to the right, which places its centroid on the
  // disc's centre; equal reaches would make it look pushed to the left.
  polygonPath(cr, {{cx - 10, cy - 18}, {cx + 20, cy}, {cx - 10, cy + 18}});
  setColor(cr, hex(0xe0326e));
  cairo_fill(cr);
  return c;
}

// Rank card of the result screen: the face is stretched into it, so the middle stays open.
Canvas drawResultCard(bool own) {
  const int s = 180;
  Canvas c(s, s);
  cairo_t* cr = c.cr();
  Rgba rim = own ? palette::gold : hex(0x8fe3ff);
  // The inset of 3 is half the rim's width, so the 6 px stroke starts exactly at the canvas edge
  // and is not clipped.
  roundedRect(cr, 3, 3, s - 6, s - 6, 26);
  fillVertical(cr, 0, s, hex(0x2b3f86), hex(0x131c48), true);
  strokeKeep(cr, rim, 6);
  cairo_new_path(cr);
  roundedRect(cr, 12, 12, s - 24, s - 24, 18);
  strokeKeep(cr, rim.withAlpha(0.5), 2);
  return c;
}

// Half the inner height as radius gives semicircular ends: 190 x 42 yields a 186 x 38 shape with
// radius 19. The inset of 2 leaves room for the outer half of the 3 px rim.
Canvas drawPlate(int w, int h, const Rgba& top, const Rgba& bottom, const Rgba& rim) {
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  roundedRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2.0);
  fillVertical(cr, 0, h, top, bottom, true);
  strokeKeep(cr, rim, 3);
  return c;
}

Canvas drawRankRing() {
  const int s = 190;
  Canvas c(s, s);
  cairo_t* cr = c.cr();
  double cx = s / 2.0;
  for (int i = 0; i < 12; ++i) {
    // Twelve arcs start 30 degrees apart and are 18 degrees long, which leaves gaps of 12.
    // Stroking the same arc wide and faint, then narrow and bright, gives it a glow.
    double a = i * M_PI / 6;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cx, cx - 8, a, a + M_PI / 10);
    setColor(cr, hex(0xffd24a, 0.3));
    cairo_set_line_width(cr, 12);
    cairo_stroke_preserve(cr);
    setColor(cr, hex(0xfff6b0));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
  }
  // The ring's radius is 87 around y = 95, so y = 8 is its topmost point.
  glowDisc(cr, cx, 8, 10, hex(0xffffff));
  return c;
}

Canvas drawBlastFrame(int k) {  // the explosion's six frames: flash, fireball, smoke
  const int s = 200;
  Canvas c(s, s);
  cairo_t* cr = c.cr();
  // Frames 1 to 6 map to t = 0 to 1. Frame 4, for example, has t = 0.6 and a fireball radius of
  // 69, while the flash has faded to 0.36 and the smoke has risen to 0.36.
  double t = (k - 1) / 5.0;
  double r = 30 + 65 * t;
  glowDisc(cr, s / 2.0, s / 2.0, r * 1.3, hex(0xffd27a, 0.9 * (1 - t)));
  cairo_arc(cr, s / 2.0, s / 2.0, r, 0, 2 * M_PI);
  fillRadial(cr, s / 2.0, s / 2.0, r, hex(0xffffff, 1 - t), hex(0xff5a1a, 0.6 * (1 - t * 0.7)));
  // Seeding with the frame number repeats the same puff angles on each run, while different frames
  // scatter their puffs differently.
  std::mt19937 rng(k);
  std::uniform_real_distribution<double> angle(0, 2 * M_PI);
  for (int i = 0; i < 10; ++i) {
    double a = angle(rng), d = r * (0.8 + 0.4 * t);
    glowDisc(cr, s / 2.0 + d * std::cos(a), s / 2.0 + d * std::sin(a), 10 + 8 * t, hex(0x6a5a6a, 0.6 * t));
  }
  return c;
}

Canvas drawWindFrame(int k) {  // swept lines of the front effect
  const int s = 200;
  Canvas c(s, s);
  cairo_t* cr = c.cr();
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 5; ++i) {
    // The lines fall 40 px per frame and the start wraps at 200: for k = 4, i = 1 gives 160 + 53 =
    // 213, hence 13. A line starting near the bottom is cut by the edge, not continued at the top.
    double x = 30 + i * 35, y = std::fmod(40.0 * k + i * 53, s);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x, y + 60);
    setColor(cr, hex(0xffffff, 0.6));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
  }
  return c;
}

}  // namespace

// Painters of pictures with words receive the Edition and choose their text from it; the others
// take no argument. The loops capture k by value, so a painter keeps its own number after the loop
// has moved on.
void addRunScreenPictures(AssetCatalogue& catalogue) {
  catalogue.addWordedPicture("Prop/btn_ues.png", drawPropButton);
  catalogue.addPicture("Prop/icon_finger1.png", drawFinger);
  catalogue.addPicture("Prop/txt_bg.png", drawBannerBack);
  // label() sizes the canvas from the measured word, so this picture's dimensions can differ
  // between editions, unlike the buttons with fixed sizes.
  catalogue.addWordedPicture("Prop/txt_level.png", [](const Edition& e) {
    return label(e.say("奖励冲刺!", "Bonus Dash!"), 64, hex(0xfffbe6), hex(0xffd24a), hex(0x8a1040));
  });
  for (int k = 1; k <= 3; ++k)
    catalogue.addPicture("Prop/bg_jiantou" + std::to_string(k) + ".png", [k] { return drawChevron(k); });
  catalogue.addPicture("Hall/icon_star.png", drawStarCounter);

  catalogue.addWordedPicture("Reliver/btn_ads.png", drawReliveButton);
  catalogue.addWordedPicture("Fail/txt_score.png", [](const Edition& e) {
    return label(e.say("本局得分", "Score"), 54, hex(0xffffff), hex(0x9fe6ff), palette::ink);
  });
  catalogue.addWordedPicture("Fail/txt_best.png", [](const Edition& e) {
    return label(e.say("最高纪录", "Best"), 40, hex(0xfff2a0), hex(0xffb020), hex(0x6a3500));
  });
  catalogue.addPicture("Fail/frame_touxiang.png", [] { return drawResultCard(true); });
  catalogue.addPicture("Fail/frame_touxiang2.png", [] { return drawResultCard(false); });
  catalogue.addPicture("Fail/bg_name.png",
                       [] { return drawPlate(190, 42, hex(0x3a55b0), hex(0x1a2a6a), hex(0x8fe3ff)); });
  catalogue.addPicture("Fail/frame_paiming.png",
                       [] { return drawPlate(100, 46, hex(0xff6a9a), hex(0xc4184e), hex(0xffd24a)); });
  catalogue.addPicture("Rank/rank_circle.png", drawRankRing);

  // The limit of 6 belongs with the divisor 5 in drawBlastFrame: a seventh frame would get t = 1.2
  // and negative opacities.
  for (int k = 1; k <= 6; ++k)
    catalogue.addPicture("Animation/effect_dead/dead_" + std::to_string(k) + ".png", [k] { return drawBlastFrame(k); });
  for (int k = 1; k <= 4; ++k)
    catalogue.addPicture("Animation/effect_front/front_" + std::to_string(k) + ".png",
                         [k] { return drawWindFrame(k); });
}

}  // namespace assetgen
