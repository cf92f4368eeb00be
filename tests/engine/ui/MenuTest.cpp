/*
 * Drives a one-button menu with simulated touches and checks when a press becomes a click, which
 * picture is shown, and whether the touch goes on to what lies beneath. Touches go down, move and
 * come up through the fixture, and the expectations read its two counters and the visibility of
 * the pictures. A fresh fixture is built for every test and every looped case, so counts do not
 * carry over.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Sprite.h"

using namespace engine;

namespace {
// One 100 x 100 button centred at (200, 300) in a menu at the origin.
struct MenuFixture : UiFixture {
  MenuFixture() {
    normal = Sprite::create("Common/btn_close.png");
    pressed = Sprite::create("Common/btn_close.png");
    // The callback captures this, so the fixture has to stay at one address for as long as the
    // button can fire.
    button = MenuItemSprite::create(normal, pressed, nullptr, [this](MenuItem&) { ++clicks; });
    button->setContentSize({100, 100});
    button->setPosition(200, 300);
    menu = Menu::create({button});
    scene->addChild(menu);
  }
  // A claiming listener drawn below the menu; counts the touches that reach it.
  void listenBelow() {
    auto under = Node::create();
    // At z -1 the node sits behind the menu, so the menu is offered the touch first.
    scene->addChild(under, -1);
    auto l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [this](Touch&) {
      ++below;
      return true;
    };
    events().addEventListenerWithSceneGraphPriority(l, under);
  }
  std::shared_ptr<Sprite> normal, pressed;
  std::shared_ptr<MenuItemSprite> button;
  std::shared_ptr<Menu> menu;
  int clicks = 0;
  int below = 0;
};
}  // namespace

TEST(Menu, ClicksOnlyWhenReleasedInsideTheButtonThePressBeganOn) {
  // The button spans x 150 to 250 and y 250 to 350, so (210, 310) is on it while (400, 300) is
  // well past its right edge.
  struct Case {
    const char* name;
    Vec2 down;
    std::vector<Vec2> moves;
    int clicks;
  } cases[] = {
      {"tap inside", {200, 300}, {}, 1},
      {"press outside", {400, 300}, {}, 0},
      {"slide off and release outside", {200, 300}, {{400, 300}}, 0},
      {"slide off and back on", {200, 300}, {{400, 300}, {210, 310}}, 1},
      {"press outside, release on it", {400, 300}, {{200, 300}}, 0},
  };
  for (const auto& c : cases) {
    MenuFixture f;
    f.down(c.down);
    for (Vec2 m : c.moves) f.move(m);
    f.up();
    EXPECT_EQ(f.clicks, c.clicks) << c.name;
    EXPECT_FALSE(f.button->isSelected()) << c.name;
  }
}

TEST(Menu, ShowsThePressedPictureOnlyWhileTheFingerIsOnTheButton) {
  MenuFixture f;
  f.down({200, 300});
  EXPECT_TRUE(f.pressed->isVisible());
  EXPECT_FALSE(f.normal->isVisible());
  f.move({400, 300});
  EXPECT_FALSE(f.pressed->isVisible());
  EXPECT_TRUE(f.normal->isVisible());
  f.up();
  EXPECT_TRUE(f.normal->isVisible());
}

TEST(Menu, DisabledOrHiddenButtonsLetTheTouchThroughAndNeverClick) {
  for (bool disable : {true, false}) {
    MenuFixture f;
    if (disable)
      f.button->setEnabled(false);
    else
      f.button->setVisible(false);
    f.listenBelow();
    f.tap({200, 300});
    EXPECT_EQ(f.clicks, 0);
    EXPECT_EQ(f.below, 1) << (disable ? "disabled" : "hidden");
  }
}

TEST(Menu, APressedButtonSwallowsTheTouch) {
  MenuFixture f;
  f.listenBelow();
  f.tap({200, 300});
  EXPECT_EQ(f.clicks, 1);
  EXPECT_EQ(f.below, 0);
}

TEST(Menu, DisabledItemShowsItsDisabledPicture) {
  MenuFixture f;
  auto disabled = Sprite::create("Common/btn_close.png");
  f.button->setDisabledImage(disabled);
  f.button->setEnabled(false);
  EXPECT_TRUE(disabled->isVisible());
  EXPECT_FALSE(f.normal->isVisible());
  // Enabling again has to bring the normal picture back, not just hide the disabled one.
  f.button->setEnabled(true);
  EXPECT_FALSE(disabled->isVisible());
  EXPECT_TRUE(f.normal->isVisible());
}
