/*
 * Drags, flings and taps a scroll view frame by frame and checks the content offset, the glide
 * after release and the clicks of buttons inside. A drag leaves the finger down, so a test lifts
 * it separately and can look at the state before and after. Most tests start at the minimum
 * offset, the top of the content, because from there an upward drag has room to move. Offsets are
 * y values from -1300 to 0 at the default content height.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Menu.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"

using namespace engine;

namespace {
// A 570 x 700 view at (90, 300) over 2000 units of content.
struct ScrollFixture : UiFixture {
  explicit ScrollFixture(float contentHeight = 2000) {
    view = ScrollView::create({570, 700});
    view->setPosition(90, 300);
    view->setContainerSize({570, contentHeight});
    scene->addChild(view);
  }
  std::shared_ptr<ScrollView> view;
};
}  // namespace

TEST(ScrollView, OffsetStaysBetweenTopOfContentAndBottomOfContent) {
  ScrollFixture f;
  // The minimum is the view height less the content height, 700 - 2000 = -1300, and lines up the
  // tops; at 0 the bottoms line up.
  EXPECT_FLOAT_EQ(f.view->minContainerOffset().y, 700 - 2000);
  EXPECT_FLOAT_EQ(f.view->maxContainerOffset().y, 0);
  f.view->setContentOffset(f.view->minContainerOffset());
  EXPECT_FLOAT_EQ(f.view->getContentOffset().y, -1300);
  f.view->setContentOffset({0, -5000});
  EXPECT_FLOAT_EQ(f.view->getContentOffset().y, -1300);
  f.view->setContentOffset({0, 50});
  EXPECT_FLOAT_EQ(f.view->getContentOffset().y, 0);
}

TEST(ScrollView, ContentShorterThanTheViewDoesNotMove) {
  ScrollFixture f(300);
  // The plain difference would be 300 - 700 = -400 turned round to +400, so for short content both
  // limits are held at 0.
  EXPECT_FLOAT_EQ(f.view->minContainerOffset().y, 0);
  f.drag({300, 500}, {300, 800}, 5);
  f.up();
  f.frames(30);
  EXPECT_FLOAT_EQ(f.view->getContentOffset().y, 0);
}

TEST(ScrollView, DragMovesTheContentWithTheFingerWithinTheLimits) {
  ScrollFixture f;
  f.view->setContentOffset(f.view->minContainerOffset());
  f.drag({300, 400}, {300, 600}, 4);
  EXPECT_TRUE(f.view->isDragging());
  EXPECT_FLOAT_EQ(f.view->getContentOffset().y, -1300 + 200);
  f.drag({300, 400}, {300, 350}, 1);
  // Pulling down past the top of the list stops at the top.
  f.view->setContentOffset(f.view->minContainerOffset());
  f.drag({300, 700}, {300, 400}, 3);
  EXPECT_FLOAT_EQ(f.view->getContentOffset().y, -1300);
}

TEST(ScrollView, AFlungListGlidesOnSlowsDownAndStopsAtTheEnd) {
  ScrollFixture f;
  f.view->setContentOffset(f.view->minContainerOffset());
  f.drag({300, 400}, {300, 700}, 3);  // 100 units per frame
  f.up();
  float atRelease = f.view->getContentOffset().y;
  EXPECT_TRUE(f.view->isGliding());
  f.frames(1);
  float firstStep = f.view->getContentOffset().y - atRelease;
  // The finger moved 100 units a frame, and the first step of the glide must keep more than half
  // of that.
  EXPECT_GT(firstStep, 50);
  f.frames(5);
  float later = f.view->getContentOffset().y;
  f.frames(1);
  EXPECT_LT(f.view->getContentOffset().y - later, firstStep);  // slowing down
  f.frames(600);
  EXPECT_FALSE(f.view->isGliding());
  // The glide may stop short of the end or at it, but it must not carry the offset past the
  // maximum of 0.
  EXPECT_LE(f.view->getContentOffset().y, 0);
}

TEST(ScrollView, AGlideEndsOnceItsStepsAreTooSmallToSee) {
  ScrollFixture f;
  f.view->setContentOffset(f.view->minContainerOffset());
  f.drag({300, 400}, {300, 460}, 3);  // 20 units per frame
  f.up();
  float last = f.view->getContentOffset().y;
  int frames = 0;
  // The cap of 600 frames ends the loop even if the glide never does, and the check after it then
  // fails.
  for (; f.view->isGliding() && frames < 600; ++frames) {
    f.frames(1);
    const float now = f.view->getContentOffset().y;
    // The step on which the glide ends is left out, as it may be smaller; 0.45 leaves a little
    // slack under the half unit.
    if (f.view->isGliding()) {
      EXPECT_GE(now - last, 0.45f) << "frame " << frames;
    }
    last = now;
  }
  EXPECT_FALSE(f.view->isGliding());
  // 20 units a frame decay below half a unit within ln(40) / ln(1 / 0.95), about 72 frames.
  EXPECT_LE(frames, 75);
}

TEST(ScrollView, AFingerThatRestsBeforeLiftingThrowsNothing) {
  ScrollFixture f;
  f.view->setContentOffset(f.view->minContainerOffset());
  f.drag({300, 400}, {300, 600}, 2);
  // The drag ran at 100 units a frame, but 30 frames with the finger held still must wear that
  // speed out before it lifts.
  f.frames(30);
  f.up();
  EXPECT_FALSE(f.view->isGliding());
}

TEST(ScrollView, ButtonsInsideClickOnTapsButNotOnDragsNorOutsideTheView) {
  ScrollFixture f;
  int clicks = 0;
  auto button = MenuItemSprite::create(Sprite::create("Common/btn_close.png"), Sprite::create("Common/btn_close.png"),
                                       nullptr, [&](MenuItem&) { ++clicks; });
  button->setContentSize({200, 100});
  button->setPosition(285, 100);  // in the container: world y 400 at offset 0
  f.view->getContainer()->addChild(Menu::create({button}));

  f.tap({375, 400});
  EXPECT_EQ(clicks, 1);

  f.drag({375, 400}, {375, 500}, 4);
  f.up();
  EXPECT_EQ(clicks, 1) << "a drag that began on the button scrolls instead of clicking";
  // Lets any glide from the drag run out, so that it cannot change the offset set next.
  f.frames(600);

  // Scrolled so that the button sits below the view (world y 250): it cannot be pressed there.
  f.view->setContentOffset({0, -150});
  f.tap({375, 250});
  EXPECT_EQ(clicks, 1);
}

TEST(ScrollView, ATapOnAGlidingListStopsItWithoutPressingAndTheNextTapPresses) {
  ScrollFixture f;
  int clicks = 0;
  auto button = MenuItemSprite::create(Sprite::create("Common/btn_close.png"), Sprite::create("Common/btn_close.png"),
                                       nullptr, [&](MenuItem&) { ++clicks; });
  button->setContentSize({570, 2000});  // under every point of the view
  button->setAnchorPoint({0, 0});
  f.view->getContainer()->addChild(Menu::create({button}));
  f.view->setContentOffset(f.view->minContainerOffset());
  f.drag({300, 400}, {300, 700}, 3);
  f.up();
  // Two frames are few enough that the list is still moving when the tap comes.
  f.frames(2);
  ASSERT_TRUE(f.view->isGliding());
  f.tap({375, 600});
  EXPECT_FALSE(f.view->isGliding());
  EXPECT_EQ(clicks, 0);
  const float stopped = f.view->getContentOffset().y;
  f.frames(10);
  EXPECT_FLOAT_EQ(f.view->getContentOffset().y, stopped);
  f.tap({375, 600});
  EXPECT_EQ(clicks, 1);
}
