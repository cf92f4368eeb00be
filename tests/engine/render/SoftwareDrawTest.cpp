// SDL's software renderer in a hidden window, driven through our Renderer: what is sent, what is
// left out, and the pixels that come of it.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/render/SdlRenderer.h"

namespace {

using engine::Color4B;
using engine::Quad;
using engine::Vec2;

// Owns a hidden 750 x 1334 window and the renderer under test, and reads drawn pixels back through
// a saved screenshot. A test calls begin(), draws, then probes with at(). The first probe takes
// the screenshot and later ones reuse it, so the drawing has to be finished before the first
// probe.
class SoftwareDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL picks its video driver during SDL_Init, so the variable has to be set before that call.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("draw", 0, 0, 750, 1334, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    renderer_ = std::make_unique<engine::SdlRenderer>(window_, true);
    ASSERT_TRUE(renderer_->ok());
  }
  void TearDown() override {
    // Teardown runs in reverse order of creation: the renderer draws into the window, so it goes
    // first, and SDL is shut down last. The window check covers a SetUp that stopped before
    // creating one.
    renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }
  // A 20x20 picture of one colour; `hole` makes its centre pixel fully transparent.
  std::shared_ptr<engine::Texture> picture(Color4B c, bool hole = false) {
    std::vector<unsigned char> px(20 * 20 * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) px[i] = c.r, px[i + 1] = c.g, px[i + 2] = c.b, px[i + 3] = c.a;
    // Four bytes a pixel with alpha last: row 10, column 10 is pixel 210, so its alpha is byte
    // 843.
    if (hole) px[(10 * 20 + 10) * 4 + 3] = 0;
    return renderer_->textureFromPixels("", 20, 20, px.data());
  }
  // The corners run round the box from (x, y), which is the lower left because y points up.
  static Quad box(float x, float y, float w = 20, float h = 20) {
    return Quad{{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}};
  }
  // The colour at a design point of the last frame (y up from the bottom).
  Color4B at(float x, float y) {
    const std::string file =
        (std::filesystem::temp_directory_path() / ("updraft-draw-" + std::to_string(::getpid()) + ".png")).string();
    // An empty buffer means this frame has not been captured yet; begin() empties it again.
    if (shot_.empty()) {
      EXPECT_TRUE(renderer_->saveScreenshot(file));
      SDL_Surface* s = IMG_Load(file.c_str());
      SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
      // Copies whole rows including any padding, which is why the lookup below steps by the stored
      // pitch rather than by width times four.
      shot_.assign(static_cast<unsigned char*>(rgba->pixels),
                   static_cast<unsigned char*>(rgba->pixels) + static_cast<std::size_t>(rgba->pitch) * rgba->h);
      pitch_ = rgba->pitch;
      SDL_FreeSurface(rgba);
      SDL_FreeSurface(s);
      std::filesystem::remove(file);
    }
    // Image rows count down from the top, so y is flipped: y = 0 reads row 1333 and y = 1333 reads
    // row 0. Points must lie inside the frame, x from 0 to 749, as nothing checks the index.
    const unsigned char* p =
        &shot_[static_cast<std::size_t>(1333 - static_cast<int>(y)) * pitch_ + static_cast<int>(x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  void begin() {
    // Without this, at() would go on answering from the previous frame's screenshot.
    shot_.clear();
    renderer_->beginFrame({0, 0, 255, 255});
  }

  SDL_Window* window_ = nullptr;
  std::unique_ptr<engine::SdlRenderer> renderer_;
  std::vector<unsigned char> shot_;
  int pitch_ = 0;
};

// Alpha is left out of the comparison.
bool same(Color4B a, Color4B b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

TEST_F(SoftwareDraw, OnlyPicturesThatReachTheFrameAreSent) {
  auto red = picture({255, 0, 0, 255});
  struct Case {
    const char* what;
    Quad quad;
    bool sent;
    Vec2 probe;
  };
  // The edge cases leave a sliver inside: a box at x = -19 that is 20 wide ends at x = 1, so just
  // column 0 shows, and one at y = 1333 shows just the top row. The turned square reaches in with
  // its corner at x = 14, and its probe lies just right of the edge.
  const Case cases[] = {
      {"inside", box(100, 100), true, {110, 110}},
      {"over the left edge", box(-19, 300), true, {0, 310}},
      {"over the top edge", box(300, 1333), true, {310, 1333}},
      {"turned, one corner in", Quad{{{-14, 500}, {0, 486}, {14, 500}, {0, 514}}}, true, {1, 500}},
      {"left of the frame", box(-40, 100), false, {}},
      {"above the frame", box(100, 1400), false, {}},
      {"far below", box(100, -5000, 20, 20), false, {}},
      {"right of the frame", box(760, 100), false, {}},
  };
  for (const auto& c : cases) {
    begin();
    renderer_->drawTexture(*red, {0, 0, 20, 20}, c.quad, {255, 255, 255, 255});
    // A textured and a solid draw go through the same test, hence counts of 2 or 0.
    // Half-transparent green over red leaves no blue, so a drawn probe differs from the
    // background.
    renderer_->drawSolid(c.quad, {0, 255, 0, 128});
    const auto counts = renderer_->frameCounts();
    EXPECT_EQ(counts.drawCalls, c.sent ? 2 : 0) << c.what;
    EXPECT_EQ(counts.culled, c.sent ? 0 : 2) << c.what;
    if (c.sent) {
      EXPECT_FALSE(same(at(c.probe.x, c.probe.y), {0, 0, 255, 255})) << c.what << " is not drawn";
    }
  }
  // A clip narrows what shows: a picture wholly outside it is left out too.
  begin();
  // The picture at 400 lies beyond the clip and is culled; the one at 190 spans 190 to 210,
  // overlaps by 10 and is sent.
  renderer_->pushClip(engine::Rect(0, 0, 200, 200));
  renderer_->drawTexture(*red, {0, 0, 20, 20}, box(400, 400), {255, 255, 255, 255});
  renderer_->drawTexture(*red, {0, 0, 20, 20}, box(190, 190), {255, 255, 255, 255});
  renderer_->popClip();
  EXPECT_EQ(renderer_->frameCounts().drawCalls, 1);
  EXPECT_EQ(renderer_->frameCounts().culled, 1);
}

TEST_F(SoftwareDraw, OpaquePicturesCoverAndOthersBlend) {
  struct Case {
    const char* what;
    Color4B colour;
    bool hole;
    Color4B tint;
    Color4B centre;
    Color4B beside;
  };
  // Tint multiplies channel by channel: (255, 255, 0) under (0, 255, 255) gives (0, 255, 0). An
  // alpha of 128 mixes about half and half with the blue background, 255 * 128 / 255 = 128 red and
  // 127 blue, whether it comes from the tint or from the picture itself.
  const Case cases[] = {
      {"opaque", {255, 0, 0, 255}, false, {255, 255, 255, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}},
      {"opaque, tinted", {255, 255, 0, 255}, false, {0, 255, 255, 255}, {0, 255, 0, 255}, {0, 255, 0, 255}},
      {"opaque, faded", {255, 0, 0, 255}, false, {255, 255, 255, 128}, {128, 0, 127, 255}, {128, 0, 127, 255}},
      {"with a hole", {255, 0, 0, 255}, true, {255, 255, 255, 255}, {0, 0, 255, 255}, {255, 0, 0, 255}},
      {"see-through", {255, 0, 0, 128}, false, {255, 255, 255, 255}, {128, 0, 127, 255}, {128, 0, 127, 255}},
  };
  for (const auto& c : cases) {
    auto tex = picture(c.colour, c.hole);
    begin();
    renderer_->drawTexture(*tex, {0, 0, 20, 20}, box(100, 100), c.tint);
    // The box covers y 100 to 120 and picture rows run from its top, so row 10 is at y = 119 - 10
    // = 109, which puts the first probe on the hole. The second, at column 4 and row 15, is well
    // clear of it.
    const Color4B centre = at(110, 109), beside = at(104, 104);
    for (auto [got, want, where] : {std::tuple{centre, c.centre, "centre"}, std::tuple{beside, c.beside, "beside"}}) {
      // One step of tolerance allows for rounding in the blend.
      EXPECT_NEAR(got.r, want.r, 1) << c.what << " " << where;
      EXPECT_NEAR(got.g, want.g, 1) << c.what << " " << where;
      EXPECT_NEAR(got.b, want.b, 1) << c.what << " " << where;
    }
  }
}

}  // namespace
