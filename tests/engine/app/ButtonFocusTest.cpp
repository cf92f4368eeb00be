/*
 * Checks how the focus mark walks over a scene's buttons and what a press does through it. Each
 * test builds its own fixture, lays out nodes at fixed places, drives the focus by moves and
 * presses, and reads back the name of the focused node. Buttons write their names to one list
 * while taps sent out by the focus itself go to another, which tells a button's callback from a
 * plain tap. After the scene changes, update() lets the focus catch up without a move.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/ButtonFocus.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Layer.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiFixture.h"

using namespace engine;
using Move = ButtonFocus::Move;

namespace {
// A screen of buttons as a menu lays them out: each 100 x 80, pressed ones named in `pressed`.
struct FocusFixture : UiFixture {
  // The callback writes to `taps`, which is built after `focus`, so it must not be called during
  // construction.
  FocusFixture() : focus("Common/focus_mark.png", [this](Vec2 at) { taps.push_back(at); }) {}

  std::shared_ptr<MenuItemSprite> button(Menu& menu, const std::string& name, Vec2 at) {
    auto b = MenuItemSprite::create(Sprite::create("Common/btn_close.png"), Sprite::create("Common/btn_close.png"),
                                    nullptr, [this, name](MenuItem&) { pressed.push_back(name); });
    // A fixed size keeps the layout independent of the picture's own size.
    b->setContentSize({100, 80});
    b->setPosition(at);
    b->setName(name);
    menu.addItem(b);
    return b;
  }
  std::shared_ptr<Menu> menu(Node& parent) {
    auto m = Menu::create();
    parent.addChild(m);
    return m;
  }
  // A dialog in front: a layer whose overlay claims every touch, and its own menu.
  std::shared_ptr<Menu> dialog() {
    auto layer = Layer::create();
    scene->addChild(layer, 10);
    auto l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(true);
    l->setModal(true);
    l->onTouchBegan = [](Touch&) { return true; };
    events().addEventListenerWithSceneGraphPriority(l, layer);
    return menu(*layer);
  }
  // An empty name stands for no focus, so a comparison fails with a readable text instead of a
  // null access.
  std::string focused() const {
    auto f = focus.focused();
    return f ? f->getName() : "";
  }
  // Down and up follow at once, with no frame between; a test that needs the held state calls the
  // two itself.
  void press() {
    focus.pressDown();
    focus.pressUp();
  }
  std::shared_ptr<Node> mark() const { return scene->getChildByName("buttonFocusMark"); }

  ButtonFocus focus;
  std::vector<std::string> pressed;
  std::vector<Vec2> taps;
};

// A menu screen: a big button in the middle, a row of three at the bottom, one at the top.
struct MenuScreen : FocusFixture {
  // The middle of the screen is (375, 667), so "start" is the nearest button to it, 33 away, and
  // takes the first focus.
  MenuScreen() {
    auto m = menu(*scene);
    button(*m, "start", {375, 700});
    button(*m, "shop", {125, 150});
    button(*m, "ranks", {375, 150});
    button(*m, "tasks", {625, 150});
    button(*m, "face", {100, 1250});
  }
};
}  // namespace

TEST(ButtonFocus, TheFirstMoveShowsTheMarkOnTheMiddleButtonAndLaterOnesWalkTheScreen) {
  MenuScreen f;
  EXPECT_FALSE(f.focus.isShown());
  f.focus.move(Move::Down);
  EXPECT_EQ(f.focused(), "start") << "the first key only shows where the focus is";
  ASSERT_NE(f.mark(), nullptr);
  EXPECT_TRUE(f.mark()->isVisible());
  EXPECT_EQ(f.mark()->getPosition(), (Vec2{375, 700}));
  // Next and Previous go from top to bottom and left to right within a row, and wrap: Previous
  // from "face", the topmost, lands on "tasks", the last. Left and Right do not wrap, so the
  // second Left stays on "shop".
  struct Step {
    Move move;
    const char* to;
  } steps[] = {
      {Move::Down, "ranks"},  {Move::Left, "shop"},      {Move::Left, "shop"},     {Move::Right, "ranks"},
      {Move::Right, "tasks"}, {Move::Up, "start"},       {Move::Up, "face"},       {Move::Next, "start"},
      {Move::Next, "shop"},   {Move::Previous, "start"}, {Move::Previous, "face"}, {Move::Previous, "tasks"},
  };
  for (const auto& s : steps) {
    f.focus.move(s.move);
    // The subtraction gives the step's index only because `s` is a reference into the array; a
    // copy would break it.
    EXPECT_EQ(f.focused(), s.to) << "step " << (&s - steps);
  }
  f.focus.update();
  EXPECT_EQ(f.mark()->getPosition(), (Vec2{625, 150})) << "the mark sits on the focused button";
}

TEST(ButtonFocus, APressActsOnReleaseLikeAFingerAndOnlyOnceTheMarkShows) {
  MenuScreen f;
  f.press();
  EXPECT_TRUE(f.pressed.empty()) << "a press with the mark hidden only shows it";
  EXPECT_TRUE(f.focus.isShown());
  f.focus.pressDown();
  auto start = std::dynamic_pointer_cast<MenuItem>(f.focus.focused());
  ASSERT_NE(start, nullptr);
  EXPECT_TRUE(start->isSelected()) << "held, the button shows pressed";
  EXPECT_TRUE(f.pressed.empty());
  f.focus.pressUp();
  EXPECT_EQ(f.pressed, std::vector<std::string>{"start"});
  EXPECT_FALSE(start->isSelected());
  f.focus.hide();
  EXPECT_FALSE(f.mark()->isVisible()) << "a touch puts the mark away";
  // The mark is hidden again, so this press only brings it back and the count stays at one.
  f.press();
  EXPECT_EQ(f.pressed.size(), 1u);
}

TEST(ButtonFocus, ADialogInFrontKeepsTheFocusOnItsOwnButtons) {
  MenuScreen f;
  // The focus starts on the screen below, so the dialog has to take it away.
  f.focus.move(Move::Down);
  auto d = f.dialog();
  f.button(*d, "close", {600, 1000});
  // "buy" is 167 from the middle of the screen and "close" about 400, so the focus goes to "buy"
  // although it was added last.
  f.button(*d, "buy", {375, 500});
  f.focus.update();
  EXPECT_EQ(f.focused(), "buy") << "a new dialog brings the mark to its central button";
  EXPECT_TRUE(f.focus.modalInFront());
  std::vector<std::string> seen;
  // "close" is the higher of the two, so Next from "buy" wraps to it; four moves make two full
  // rounds.
  for (int i = 0; i < 4; ++i) {
    f.focus.move(Move::Next);
    seen.push_back(f.focused());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"close", "buy", "close", "buy"})) << "nothing below the dialog";
  f.press();
  EXPECT_EQ(f.pressed, std::vector<std::string>{"buy"});
  // Removes the whole layer, which takes the menu and the touch-claiming listener's node out of
  // the scene together.
  d->getParent()->removeFromParent();
  f.focus.update();
  EXPECT_FALSE(f.focus.modalInFront());
  EXPECT_EQ(f.focused(), "start") << "back on the screen below once the dialog is gone";
}

TEST(ButtonFocus, HiddenDisabledAndDisabledMenusAreSkipped) {
  FocusFixture f;
  auto m = f.menu(*f.scene);
  f.button(*m, "a", {375, 667});
  // Both unusable buttons lie between "a" and "b", and the one in the disabled menu lies below
  // "b". The second move must therefore pass over two, and the third must find nothing and stay.
  f.button(*m, "hidden", {375, 500})->setVisible(false);
  f.button(*m, "off", {375, 400})->setEnabled(false);
  f.button(*m, "b", {375, 300});
  auto other = f.menu(*f.scene);
  f.button(*other, "in a disabled menu", {375, 200});
  other->setEnabled(false);
  f.focus.move(Move::Down);
  f.focus.move(Move::Down);
  EXPECT_EQ(f.focused(), "b");
  f.focus.move(Move::Down);
  EXPECT_EQ(f.focused(), "b");
}

TEST(ButtonFocus, WithNoButtonAPressTapsTheMiddleOfTheScreen) {
  FocusFixture f;
  // With no button to mark, even the first press acts, unlike on a screen with buttons.
  f.press();
  ASSERT_EQ(f.taps.size(), 1u) << "a tap-anywhere screen (the guide) goes on";
  EXPECT_EQ(f.taps[0], (Vec2{375, 667}));
}

TEST(ButtonFocus, ARowOutOfAScrollViewIsScrolledIntoViewWhenFocused) {
  FocusFixture f;
  auto view = ScrollView::create({400, 300});
  view->setPosition(175, 500);
  view->setContainerSize({400, 1000});
  f.scene->addChild(view);
  auto m = Menu::create();
  view->getContainer()->addChild(m);
  // Rows stand 100 apart from y 950 down to 50 in a view 300 high, so only about three show at a
  // time and the last starts out of sight.
  for (int row = 0; row < 10; ++row) f.button(*m, "row" + std::to_string(row), {200, 950.0f - row * 100});
  view->setContentOffset(view->minContainerOffset());
  f.focus.move(Move::Down);
  // No row is more than nine moves from the last, so twelve reach it and also show that the focus
  // stays there.
  for (int i = 0; i < 12; ++i) f.focus.move(Move::Down);
  EXPECT_EQ(f.focused(), "row9");
  const Rect box = f.focus.focused()->getWorldBoundingBox();
  const Rect shown = view->getWorldBoundingBox();
  // Both boxes are in world coordinates; the half unit allows for float rounding.
  EXPECT_GE(box.minY(), shown.minY() - 0.5f);
  EXPECT_LE(box.maxY(), shown.maxY() + 0.5f);
  f.press();
  EXPECT_EQ(f.pressed, std::vector<std::string>{"row9"});
}

TEST(ButtonFocus, UpAndDownWithNoButtonThatWayScrollAListAPage) {
  FocusFixture f;
  auto view = ScrollView::create({400, 500});
  view->setPosition(175, 300);
  view->setContainerSize({400, 2000});
  f.scene->addChild(view);
  view->setContentOffset(view->minContainerOffset());
  auto m = f.menu(*f.scene);
  // The button stands above the list, which ends at y 800, so Down finds no other button and the
  // move goes to the list.
  f.button(*m, "close", {650, 1200});
  f.focus.move(Move::Down);
  ASSERT_EQ(f.focused(), "close");
  const float top = view->getContentOffset().y;
  f.focus.move(Move::Down);
  EXPECT_FLOAT_EQ(view->getContentOffset().y, top + 400) << "the rows move up by most of a page";
  // The list has 2000 - 500 = 1500 to scroll. With 400 done, five more pages would add 2000, so
  // the offset has to stop at its limit.
  for (int i = 0; i < 5; ++i) f.focus.move(Move::Down);
  EXPECT_FLOAT_EQ(view->getContentOffset().y, view->maxContainerOffset().y) << "and stop at the end";
  f.focus.move(Move::Up);
  EXPECT_FLOAT_EQ(view->getContentOffset().y, view->maxContainerOffset().y - 400);
  EXPECT_EQ(f.focused(), "close");
}

// A text field is one more stop: a press taps it, which starts typing.
TEST(ButtonFocus, ATextFieldIsFocusedAndTappedLikeAButton) {
  FocusFixture f;
  auto m = f.menu(*f.scene);
  f.button(*m, "close", {650, 1200});
  auto field = EditBox::create({300, 60}, "Common/bg_white.png");
  // In the middle of the screen, so the first move picks the field over the button near the top.
  field->setPosition(375, 667);
  field->setName("nickname");
  f.scene->addChild(field);
  f.focus.move(Move::Down);
  EXPECT_EQ(f.focused(), "nickname");
  f.press();
  // A field has no menu callback, so the press arrives as a tap at its centre.
  ASSERT_EQ(f.taps.size(), 1u);
  EXPECT_EQ(f.taps[0], (Vec2{375, 667}));
  f.focus.move(Move::Up);
  EXPECT_EQ(f.focused(), "close");
}
