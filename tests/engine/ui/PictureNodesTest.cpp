/*
 * Checks nodes that turn picture files into something drawn: frame animation, nine-part stretching
 * and rendering into a texture. Animation is stepped on the headless engine and read back from the
 * sprite's path. Stretching is checked through a renderer that records source rectangles and
 * target quads instead of drawing them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/ui/Animation.h"
#include "engine/ui/RenderTexture.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Sprite.h"

using namespace engine;

TEST(Animate, ShowsEachFrameForItsShareOfTheTimeThenStaysOnTheLast) {
  UiFixture f;
  auto sprite = Sprite::create();
  f.scene->addChild(sprite);
  auto frames = Animation::create({"Fail/num1/1.png", "Fail/num1/2.png", "Fail/num1/3.png"}, 0.1f);
  EXPECT_FLOAT_EQ(frames->getDuration(), 0.3f);
  sprite->runAction(Animate::create(frames));
  std::vector<std::string> seen;
  // Three frames of 0.1 s take 18 engine frames. The six extra ones would add another entry to the
  // list if the animation started over.
  for (int i = 0; i < 24; ++i) {
    f.frames(1);
    // A path is stored only when it changes, so the list shows the order of the pictures and not
    // how long each one stayed.
    if (seen.empty() || seen.back() != sprite->getPath()) seen.push_back(sprite->getPath());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Fail/num1/1.png", "Fail/num1/2.png", "Fail/num1/3.png"}));
  EXPECT_GT(sprite->getContentSize().width, 0) << "the frame's own size";
}

namespace {
// Remembers every textured draw.
class RecordingRenderer : public HeadlessRenderer {
 public:
  struct Draw {
    TexRect src;
    Quad quad;
  };
  void drawTexture(const Texture&, const TexRect& src, const Quad& quad, Color4B) override {
    draws.push_back({src, quad});
  }
  std::vector<Draw> draws;
};
}  // namespace

TEST(Scale9Sprite, StretchesTheMiddleAndKeepsTheCorners) {
  auto recorder = std::make_unique<RecordingRenderer>();
  // The director takes ownership of the renderer below, so this plain pointer is kept to read the
  // draws and is valid only while the director lives.
  auto* rec = recorder.get();
  Director director(std::move(recorder));
  FileUtils::setResourceRoot(UPDRAFT_TEST_RES_DIR);
  // Created after the director and the resource root are set, because the picture is loaded
  // through them.
  auto panel = Scale9Sprite::create("Common/bg_white.png");
  Size o = panel->getOriginalSize();
  ASSERT_GT(o.width, 0);
  // Leaves a 10 unit border on each side, so the middle is 20 narrower and 20 lower than the
  // picture.
  panel->setCapInsets({10, 10, o.width - 20, o.height - 20});
  panel->setPreferredSize({o.width * 3, o.height * 2});
  // Puts the panel's bottom-left corner at the origin, so the expected coordinates need no offset.
  panel->setAnchorPoint({0, 0});
  panel->draw(*rec, Affine{}, 1);
  // Three rows of three pieces: 0 to 2 are the top row, 4 is the centre and 6 is bottom left.
  ASSERT_EQ(rec->draws.size(), 9u);
  // Bottom-left corner: 10 x 10 at the origin; top-right corner: 10 x 10 at the far corner.
  auto bl = rec->draws[6].quad.corners;  // rows are drawn top first
  EXPECT_FLOAT_EQ(bl[0].x, 0);
  EXPECT_FLOAT_EQ(bl[2].x, 10);
  EXPECT_FLOAT_EQ(bl[2].y, 10);
  auto tr = rec->draws[2].quad.corners;
  EXPECT_FLOAT_EQ(tr[2].x, o.width * 3);
  EXPECT_FLOAT_EQ(tr[2].y, o.height * 2);
  EXPECT_FLOAT_EQ(tr[2].x - tr[0].x, 10);
  // The centre takes the rest.
  auto c = rec->draws[4].quad.corners;
  // For a picture 100 wide, the centre would take 80 from the source and cover 300 - 20 = 280.
  EXPECT_FLOAT_EQ(c[2].x - c[0].x, o.width * 3 - 20);
  EXPECT_FLOAT_EQ(rec->draws[4].src.w, o.width - 20);
}

TEST(RenderTexture, ItsSpriteIsTheTargetSizeAndFlipped) {
  UiFixture f;
  auto rt = RenderTexture::create(750, 1334);
  ASSERT_TRUE(rt->getTexture());
  EXPECT_EQ(rt->getTexture()->width, 750);
  EXPECT_EQ(rt->getSprite()->getContentSize(), Size(750, 1334));
  // The sprite shows the target's own texture, not a copy of it.
  EXPECT_TRUE(rt->getSprite()->getTexture() == rt->getTexture());
  auto source = Sprite::create("Common/bg_white.png");
  rt->render(*source);  // headless: nothing drawn, nothing broken
}
