/*
 * Searches a scene for the node that shows a given picture and lies in front of all others showing
 * it. The same picture is placed several times with different z orders, parents and visibility,
 * and the returned pointer tells which copy won. The last test uses the search as a player's eye
 * would be used: it finds a button by its picture, takes the world box and taps its centre.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Node.h"
#include "engine/core/NodeSearch.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Sprite.h"

namespace {

using engine::Node;
using engine::Sprite;

constexpr const char* kPicture = "Login/btn_start.png";

struct NodeSearchTest : UiFixture, ::testing::Test {
  std::shared_ptr<Sprite> picture(const std::shared_ptr<Node>& parent, int z = 0) {
    auto s = Sprite::create(kPicture);
    parent->addChild(s, z);
    return s;
  }
};

TEST_F(NodeSearchTest, DrawnLastWinsByZOrderThenArrival) {
  auto low = picture(scene, 5);
  auto later = picture(scene, 0);
  EXPECT_EQ(engine::findFrontmostShowing(*scene, kPicture), low.get()) << "higher z is drawn on top";
  later->setLocalZOrder(5);
  EXPECT_EQ(engine::findFrontmostShowing(*scene, kPicture), later.get()) << "same z: the later one is on top";
}

TEST_F(NodeSearchTest, ChildrenBelowZeroAreBehindTheirParent) {
  auto parent = picture(scene);
  auto behind = picture(parent, -1);
  EXPECT_EQ(engine::findFrontmostShowing(*scene, kPicture), parent.get());
  behind->setLocalZOrder(1);
  EXPECT_EQ(engine::findFrontmostShowing(*scene, kPicture), behind.get());
}

TEST_F(NodeSearchTest, UnseenNodesAreSkipped) {
  struct Case {
    const char* what;
    void (*hide)(Node& holder);
  };
  const Case cases[] = {
      {"hidden holder", [](Node& h) { h.setVisible(false); }},
      {"transparent holder", [](Node& h) { h.setOpacity(0); }},
  };
  for (const auto& c : cases) {
    auto seen = picture(scene);
    auto holder = Node::create();
    // At z 10 the holder is in front, so its picture would win over the plain one if hiding the
    // holder did not also hide what it holds.
    scene->addChild(holder, 10);
    picture(holder);
    c.hide(*holder);
    EXPECT_EQ(engine::findFrontmostShowing(*scene, kPicture), seen.get()) << c.what;
    // With the plain picture hidden as well, nothing is left to find and the search returns null.
    seen->setVisible(false);
    EXPECT_EQ(engine::findFrontmostShowing(*scene, kPicture), nullptr) << c.what;
    scene->removeAllChildren();
  }
}

TEST_F(NodeSearchTest, ButtonIsFoundByItsNormalPictureWithWorldBounds) {
  auto holder = Node::create();
  holder->setPosition(100, 200);
  holder->setScale(0.5f);
  scene->addChild(holder);
  int pressed = 0;
  auto button = engine::MenuItemSprite::create(Sprite::create(kPicture), Sprite::create("Hall/btn_rank.png"), nullptr,
                                               [&](engine::MenuItem&) { ++pressed; });
  button->setAnchorPoint({0.5f, 0.5f});
  button->setPosition(40, 60);
  holder->addChild(engine::Menu::create({button}));
  ASSERT_EQ(engine::findFrontmostShowing(*scene, "Hall/btn_rank.png"), nullptr) << "the pressed picture is not shown";
  Node* found = engine::findFrontmostShowing(*scene, kPicture);
  ASSERT_NE(found, nullptr);
  const auto box = found->getWorldBoundingBox();
  const auto size = button->getContentSize();
  // Without this check an empty button would pass the size comparisons below as 0 == 0.
  ASSERT_GT(size.width, 0);
  EXPECT_FLOAT_EQ(box.size.width, size.width / 2);
  EXPECT_FLOAT_EQ(box.size.height, size.height / 2);
  // The holder halves the button's position before adding its own: 100 + 40 / 2 = 120 across and
  // 200 + 60 / 2 = 230 up.
  EXPECT_FLOAT_EQ(box.origin.x + box.size.width / 2, 120);
  EXPECT_FLOAT_EQ(box.origin.y + box.size.height / 2, 230);
  tap({box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2});
  EXPECT_EQ(pressed, 1) << "a tap at the centre presses the button";
}

}  // namespace
