#include <gtest/gtest.h>

#include "app/Globals.h"
#include "app/views/AppView.h"
#include "support/GameHarness.h"

namespace {
struct FrameCase {
  int width, height;  // frame pixels
  float visibleHeight;
};
}  // namespace

// The design width always spans the frame; the visible height follows the frame's aspect,
// portrait or landscape, and every band covers exactly what is visible.
TEST(StartUp, FixedWidthShowsTheFramesAspectInDesignUnits) {
  const FrameCase cases[] = {
      {400, 800, 1500},       // twice as high as wide
      {600, 800, 1000},       // four thirds
      {750, 1334, 1334},      // the design frame itself
      {1334, 750, 421.664f},  // landscape: fixed width too
  };
  for (const auto& c : cases) {
    GameHarness h("frame", false);
    h.director().setFrameSize(c.width, c.height);
    h.start();
    auto visible = h.director().getVisibleSize();
    EXPECT_FLOAT_EQ(visible.width, 750) << c.width << "x" << c.height;
    EXPECT_NEAR(visible.height, c.visibleHeight, 0.01) << c.width << "x" << c.height;
    for (int band : {1, 2, 4, 5, 6, 7}) {
      auto size = appView->getBand(band)->getContentSize();
      EXPECT_FLOAT_EQ(size.width, 750) << "band " << band;
      EXPECT_NEAR(size.height, c.visibleHeight, 0.01) << "band " << band;
    }
  }
}
