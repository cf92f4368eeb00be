/*
 * Tests the shared widgets: the touch lock, the tip, the number displays and the tab buttons. Each
 * test builds a GameHarness first, because the widgets need its scene, bands and clock, then
 * creates a widget and inspects its child nodes. Expected positions are computed from the real
 * picture widths, and picture paths show which digits were drawn. Time-based behaviour is checked
 * by stepping frames, and touch behaviour by tapping and counting what gets through to a probe on
 * the background band.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/GameConfig.h"
#include "app/views/AppView.h"
#include "app/views/common/CommonActionLabel.h"
#include "app/views/common/CommonTip.h"
#include "app/views/common/LockingScene.h"
#include "app/views/common/NumDecimalGroup.h"
#include "app/views/common/NumGroup.h"
#include "app/views/common/SelectedBtns.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Sprite.h"
#include "support/GameHarness.h"

using Band = GameConfig::appViewItemProperty;

namespace {
// Lists a parent's picture before those of its children and skips nodes that draw none. The node
// passed in is not listed itself.
std::vector<std::string> picturesOf(const engine::Node& n) {
  std::vector<std::string> out;
  for (auto& c : n.getChildren()) {
    if (auto pic = c->dumpPicture(); !pic.empty()) out.push_back(pic);
    for (auto& p : picturesOf(*c)) out.push_back(p);
  }
  return out;
}

// The counter's pictures, most significant digit first.
std::vector<std::string> digitsShown(const CommonActionLabel& l) {
  // The label stores its digits units first, so they are walked backwards to read as the number is
  // written.
  std::vector<std::string> out;
  auto& d = l.getDigitSprites();
  for (auto it = d.rbegin(); it != d.rend(); ++it) out.push_back((*it)->getPath());
  return out;
}

// Measured from the picture itself, so the layout checks do not depend on fixed pixel widths.
float pictureWidth(const std::string& path) { return engine::Sprite::create(path)->getContentSize().width; }

// Counts the touches that reach the screen under every band.
struct TouchProbe {
  // The callback captures this, so the probe must stay where it was built and outlive every tap
  // sent while its listener is registered.
  explicit TouchProbe(GameHarness& h) {
    node = engine::Node::create();
    appView->addTo(Band::kBackGround, node);
    listener = engine::EventListenerTouchOneByOne::create();
    // Returning true claims the touch for this listener.
    listener->onTouchBegan = [this](engine::Touch&) {
      ++touches;
      return true;
    };
    h.director().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, node);
  }
  std::shared_ptr<engine::Node> node;
  std::shared_ptr<engine::EventListenerTouchOneByOne> listener;
  int touches = 0;
};
}  // namespace

TEST(LockingScene, StartsHiddenOnTheLockBandAndLetsTouchesThrough) {
  GameHarness h("lock-start");
  ASSERT_TRUE(lockingScene);
  EXPECT_EQ(lockingScene->getParent(), appView->getBand(Band::kLockGround).get());
  EXPECT_FALSE(lockingScene->isShown());
  EXPECT_FALSE(lockingScene->getPicture()->isVisible());
  TouchProbe probe(h);
  h.tap(375, 667);
  EXPECT_EQ(probe.touches, 1);
}

TEST(LockingScene, ShownItSwallowsEveryTouchAndTurnsOncePerSecond) {
  GameHarness h("lock-show");
  TouchProbe probe(h);
  lockingScene->show();
  // One tap in the middle and one near a corner, to show that the lock covers more than its
  // picture.
  h.tap(375, 667);
  h.tap(10, 10);
  EXPECT_EQ(probe.touches, 0);
  auto picture = lockingScene->getPicture();
  EXPECT_TRUE(picture->isVisible());
  // A full turn takes 60 frames, or 6 degrees a frame: 15 frames give 90, and 45 more complete the
  // circle and bring the angle back to 0.
  h.step(15);
  EXPECT_NEAR(picture->getRotation(), 90, 0.01);
  h.step(45);
  EXPECT_NEAR(picture->getRotation(), 0, 0.01) << "wraps at 360";
  lockingScene->hide();
  h.tap(375, 667);
  EXPECT_EQ(probe.touches, 1);
}

TEST(LockingScene, ShownTwiceTurnsTwiceAsFastAndOneHideStopsBoth) {
  GameHarness h("lock-twice");
  TouchProbe probe(h);
  lockingScene->show();
  lockingScene->show();
  auto picture = lockingScene->getPicture();
  h.step(10);
  // Each show adds its own turning, so ten frames give 10 * 6 * 2 = 120 degrees.
  EXPECT_NEAR(picture->getRotation(), 120, 0.01);
  // Calls to show are not counted: one hide undoes both, stopping the picture and letting touches
  // through again.
  lockingScene->hide();
  float stoppedAt = picture->getRotation();
  h.step(30);
  EXPECT_FLOAT_EQ(picture->getRotation(), stoppedAt);
  EXPECT_FALSE(picture->isVisible());
  h.tap(375, 667);
  EXPECT_EQ(probe.touches, 1);
}

TEST(CommonTip, StretchesItsBackgroundOnlyForTextsAtLeastAsWideAsIt) {
  GameHarness h("tip-stretch");
  auto narrow = CommonTip::create("好");
  EXPECT_FLOAT_EQ(narrow->getBackground()->getScaleX(), 1);
  std::string longText = "网络连接失败，请检查您的网络设置以后再重新试一次吧";
  auto wide = CommonTip::create(longText, engine::Color3B{255, 0, 0});
  float labelWidth = wide->getLabel()->getContentSize().width;
  float picWidth = wide->getBackground()->getContentSize().width;
  ASSERT_GE(labelWidth, picWidth) << "the text must be wider than the picture for this case";
  // The background is stretched to 1.2 times the label's width. A label exactly as wide as the
  // picture would already give a scale of 1.2, not 1.
  EXPECT_NEAR(wide->getBackground()->getScaleX(), labelWidth / picWidth * 1.2f, 1e-4);
  EXPECT_EQ(wide->getLabel()->getColor(), (engine::Color3B{255, 0, 0}));
  EXPECT_EQ(narrow->getLabel()->getColor(), (engine::Color3B{255, 255, 255}));
}

TEST(CommonTip, SitsBelowTheTopThenRisesFadesAndRemovesItselfAfterThreeSeconds) {
  GameHarness h("tip-life");
  auto tip = CommonTip::create("修改个人信息成功");
  std::weak_ptr<CommonTip> weak = tip;
  appView->addTo(Band::kTipGround, tip);
  // The test gives up its own reference, so that the tip's lifetime depends on the scene alone and
  // the weak pointer can expire. The short-lived lock below is released for the same reason.
  tip.reset();
  auto live = weak.lock();
  float top = h.director().getVisibleSize().height;
  EXPECT_FLOAT_EQ(live->getLabel()->getPositionY(), top - CommonTip::kBelowTop);
  EXPECT_FLOAT_EQ(live->getLabel()->getPositionX(), 375);
  live.reset();
  h.advance(2.5);
  ASSERT_FALSE(weak.expired());
  // At 2.5 s the tip is halfway through both its rise and its fade, 127.5 being half of 255. At
  // 3.1 s it must have been removed and freed.
  EXPECT_NEAR(weak.lock()->getPositionY(), CommonTip::kRise / 2, 1);
  EXPECT_NEAR(weak.lock()->getOpacity(), 127.5, 3);
  h.advance(0.6);
  EXPECT_TRUE(weak.expired());
}

TEST(NumGroup, ZeroDrawsExactlyOneZeroPicture) {
  GameHarness h("num-zero");
  // Zero is an edge case of its own, since splitting off digits until nothing remains would draw
  // no picture at all.
  auto g = NumGroup::create(0, "Fail/num1/");
  EXPECT_EQ(picturesOf(*g), (std::vector<std::string>{"Fail/num1/0.png"}));
}

TEST(NumGroup, LaysDigitsLeftToRightWithTheSpacingAfterEachAndDropsTheFraction) {
  GameHarness h("num-layout");
  // The fraction is cut off, so 120.9 shows 120. The spacing of -4 follows every digit, the last
  // one included: the third digit starts 8 units early and the total width is 12 less than the
  // three pictures.
  auto g = NumGroup::create(120.9, "Shop/num1/", -4);
  EXPECT_EQ(picturesOf(*g), (std::vector<std::string>{"Shop/num1/1.png", "Shop/num1/2.png", "Shop/num1/0.png"}));
  auto& kids = g->getChildren();
  float w1 = pictureWidth("Shop/num1/1.png"), w2 = pictureWidth("Shop/num1/2.png"),
        w0 = pictureWidth("Shop/num1/0.png");
  EXPECT_FLOAT_EQ(kids[0]->getPositionX(), 0);
  EXPECT_FLOAT_EQ(kids[1]->getPositionX(), w1 - 4);
  EXPECT_FLOAT_EQ(kids[2]->getPositionX(), w1 + w2 - 8);
  EXPECT_EQ(kids[0]->getAnchorPoint(), (engine::Vec2{0, 0}));
  EXPECT_FLOAT_EQ(g->getContentSize().width, w1 + w2 + w0 - 12);
}

TEST(NumDecimalGroup, DrawsOneDecimalDigitExactly) {
  GameHarness h("num-decimal");
  struct Case {
    double value;
    std::vector<std::string> pictures;
  } cases[] = {
      {1.7, {"Property/2/1.png", "Property/2/dian.png", "Property/2/7.png"}},
      {0.9, {"Property/2/0.png", "Property/2/dian.png", "Property/2/9.png"}},
      {2.0, {"Property/2/2.png", "Property/2/dian.png", "Property/2/0.png"}},
      {12.35, {"Property/2/1.png", "Property/2/2.png", "Property/2/dian.png", "Property/2/3.png"}},
  };
  // One digit follows the point in every case: 2.0 still shows its 0, and 12.35 shows 12.3. A
  // value below one keeps its leading 0.
  for (const auto& c : cases)
    EXPECT_EQ(picturesOf(*NumDecimalGroup::create("", c.value, 2, "Property/2/", -10)), c.pictures) << c.value;
}

TEST(NumDecimalGroup, PlacesThePointRaisedAndTheLeadingPictureLeftOfZero) {
  GameHarness h("num-decimal-layout");
  auto g = NumDecimalGroup::create("Shop/icon_star.png", 1.7, 2, "Property/2/", -10);
  auto& kids = g->getChildren();
  ASSERT_EQ(kids.size(), 4u);
  // With pictures 30 wide for the digits, 12 for the point and 40 for the star, the point would
  // stand at 20, the decimal digit at 22, and the width would be 22 + 30 + 40 = 92.
  float whole = pictureWidth("Property/2/1.png") - 10;
  float point = pictureWidth("Property/2/dian.png");
  EXPECT_FLOAT_EQ(kids[1]->getPositionX(), whole);
  EXPECT_FLOAT_EQ(kids[1]->getPositionY(), 5);
  EXPECT_FLOAT_EQ(kids[2]->getPositionX(), whole + point - 10);
  // The leading picture is the last child. Anchored at its right edge and placed at x = 0, it
  // extends to the left of the group's origin, yet its width counts in the content size.
  EXPECT_EQ(kids[3]->getAnchorPoint(), (engine::Vec2{1, 0}));
  EXPECT_EQ(kids[3]->getPosition(), (engine::Vec2{0, 8}));
  // Unlike in NumGroup, no spacing is added after the last digit.
  float expected = whole + point - 10 + pictureWidth("Property/2/7.png") + pictureWidth("Shop/icon_star.png");
  EXPECT_FLOAT_EQ(g->getContentSize().width, expected);
}

TEST(CommonActionLabel, RedrawsOnlyChangedDigitsAndPulsesWhenTheNumberClimbs) {
  GameHarness h("action-label");
  auto label = CommonActionLabel::create(99, "Fail/num1/");
  appView->addTo(Band::kGameGround, label);
  auto pulsing = [&] { return label->getDigitSprites()[0]->getNumberOfRunningActions() > 0; };
  EXPECT_FALSE(pulsing()) << "no pulse on creation";

  // A copy of the list, so the update cannot change what the new sprites are compared with. A
  // different pointer means the digit was redrawn.
  auto before = label->getDigitSprites();
  label->updateCurrNumLabel(100, "Fail/num1/");
  auto after = label->getDigitSprites();
  ASSERT_EQ(after.size(), 3u);
  EXPECT_NE(after[0], before[0]);
  EXPECT_NE(after[1], before[1]);
  EXPECT_EQ(digitsShown(*label), (std::vector<std::string>{"Fail/num1/1.png", "Fail/num1/0.png", "Fail/num1/0.png"}));
  EXPECT_EQ(label->getChildren().size(), 3u) << "replaced pictures are gone";
  EXPECT_TRUE(pulsing());
  h.step(6);
  EXPECT_GT(after[2]->getScale(), 1.2f);
  // Lets the pulse run out, so the next update starts with the digits at rest.
  h.advance(0.5);
  EXPECT_FLOAT_EQ(after[2]->getScale(), 1);

  // From 100 to 101 only the units digit changes: it alone is replaced, and no pulse runs although
  // the number went up.
  label->updateCurrNumLabel(101, "Fail/num1/");
  auto third = label->getDigitSprites();
  EXPECT_NE(third[0], after[0]);
  EXPECT_EQ(third[1], after[1]);
  EXPECT_EQ(third[2], after[2]);
  EXPECT_FALSE(pulsing());

  // From 101 to 111 the units sprite is kept but still pulses, so the pulse is not limited to
  // redrawn digits.
  label->updateCurrNumLabel(111, "Fail/num1/");
  EXPECT_EQ(label->getDigitSprites()[0], third[0]);
  EXPECT_TRUE(pulsing());
}

TEST(CommonActionLabel, ShowsEveryDigitAtOnceCentredInItsWidth) {
  GameHarness h("action-label-812");
  auto label = CommonActionLabel::create(812, "Fail/num1/");
  EXPECT_EQ(digitsShown(*label), (std::vector<std::string>{"Fail/num1/8.png", "Fail/num1/1.png", "Fail/num1/2.png"}));
  auto& d = label->getDigitSprites();  // units first
  float w8 = pictureWidth("Fail/num1/8.png"), w1 = pictureWidth("Fail/num1/1.png"),
        w2 = pictureWidth("Fail/num1/2.png");
  // The positions are digit centres. With widths of 30, 20 and 30 they would be 15, 40 and 65, in
  // a label 80 wide.
  EXPECT_FLOAT_EQ(d[2]->getPositionX(), w8 / 2);
  EXPECT_FLOAT_EQ(d[1]->getPositionX(), w8 + w1 / 2);
  EXPECT_FLOAT_EQ(d[0]->getPositionX(), w8 + w1 + w2 / 2);
  EXPECT_FLOAT_EQ(label->getContentSize().width, w8 + w1 + w2);
  label->updateCurrNumLabel(7, "Fail/num1/");
  // Reads the child nodes rather than the digit list, so a sprite dropped from the list but left
  // in the tree would show up.
  EXPECT_EQ(picturesOf(*label), (std::vector<std::string>{"Fail/num1/7.png"})) << "lost digits are removed";
}

TEST(SelectedBtns, ATapPlaysTheClickSelectsThatTabAndRunsItsCallback) {
  GameHarness h("tabs");
  std::vector<std::string> ran;
  auto tabs =
      SelectedBtns::create({{"Rank/btn_gold_normal.png", "Rank/btn_gold_pre.png", [&] { ran.push_back("gold"); }},
                            {"Rank/btn_score_normal.png", "Rank/btn_score_pre.png", [&] { ran.push_back("score"); }}},
                           20);
  tabs->setPosition(100, 500);
  appView->addTo(Band::kDialogGround, tabs);
  // Starts on the second tab, so that the first tap below really changes the selection.
  tabs->selectBtn(1);
  EXPECT_TRUE(ran.empty()) << "the initial tab runs nothing";

  auto& buttons = tabs->getBtnContaniers();
  engine::Size gold = buttons[0]->getContentSize();
  // Subtracting half the width turns the button's centre into its left edge, which lies 20 units
  // after the first button ends.
  EXPECT_FLOAT_EQ(buttons[1]->getPositionX() - buttons[1]->getContentSize().width / 2, gold.width + 20);
  EXPECT_FLOAT_EQ(tabs->getContentSize().width, gold.width + 20 + buttons[1]->getContentSize().width);

  h.trace.clear();
  // Converted to world space because the tabs are offset by (100, 500) and taps are given in
  // screen positions.
  engine::Vec2 goldCentre = buttons[0]->convertToWorldSpace({gold.width / 2, gold.height / 2});
  h.tap(goldCentre.x, goldCentre.y);
  h.tap(goldCentre.x, goldCentre.y);  // already selected: runs again
  EXPECT_EQ(ran, (std::vector<std::string>{"gold", "gold"}));
  EXPECT_EQ(tabs->getSelectedIndex(), 0u);
  EXPECT_EQ(buttons[0]->dumpPicture(), "Rank/btn_gold_pre.png");
  EXPECT_EQ(buttons[1]->dumpPicture(), "Rank/btn_score_normal.png");
  auto sounds = h.traceOf("sound");
  // One click sound for each tap, including the one on the tab that was already selected.
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0]["path"], "Music/btn_click.mp3");

  // A selected picture of another height is shifted down by half the difference.
  auto shown = buttons[0]->getNormalImage();
  // gold was measured while that tab was unselected, so it holds the normal picture's height. A
  // selected picture 60 high against a normal one of 50 would be placed at y = -5, which keeps
  // both centred on the same line.
  float diff = shown->getContentSize().height - gold.height;
  ASSERT_GT(diff, 0) << "the selected tab picture must be taller for this case";
  EXPECT_FLOAT_EQ(shown->getPositionY(), -diff / 2);
  EXPECT_FLOAT_EQ(shown->getPositionX(), 0);
  EXPECT_FLOAT_EQ(buttons[1]->getNormalImage()->getPositionY(), 0) << "an unselected tab is not shifted";
}
