#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Globals.h"
#include "app/core/AppUtil.h"
#include "app/views/common/CommonActionLabel.h"
#include "app/views/common/CommonTip.h"
#include "app/views/common/LockingScene.h"
#include "app/views/common/NumDecimalGroup.h"
#include "app/views/common/NumGroup.h"
#include "engine/app/Director.h"
#include "engine/app/Scene.h"
#include "engine/core/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layer.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Sprite.h"

namespace {
// The widgets drawn for real by the software renderer on SDL's off-screen driver.
class WidgetPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("widgets", 0, 0, 750, 1334, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    auto renderer = std::make_unique<engine::SdlRenderer>(window_, true);
    ASSERT_TRUE(renderer->ok());
    engine::Clock::useVirtual(1000);
    engine::FileUtils::setResourceRoot(UPDRAFT_TEST_RES_DIR);
    director_ = std::make_unique<engine::Director>(std::move(renderer));
    director_->setFrameSize(750, 1334);
    // The widgets read the game's globals; no game runs here, so only these two are set.
    ::director = director_.get();
    ::eventDispatcher = &director_->getEventDispatcher();
    scene_ = engine::Scene::create();
    director_->runWithScene(scene_);
  }
  void TearDown() override {
    scene_.reset();
    ::eventDispatcher = nullptr;
    ::director = nullptr;
    director_.reset();
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
    engine::Clock::useWall();
  }
  // Draws one frame and saves it; the surface is for pixel checks (caller frees it).
  SDL_Surface* shoot(const std::string& name) {
    path_ = (std::filesystem::temp_directory_path() / name).string();
    director_->requestScreenshot(path_);
    director_->mainLoop(1.0f / 60);
    return IMG_Load(path_.c_str());
  }
  static Uint32 pixel(SDL_Surface* s, int x, int y) { return static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x]; }
  SDL_Window* window_ = nullptr;
  std::unique_ptr<engine::Director> director_;
  std::shared_ptr<engine::Scene> scene_;
  std::string path_;
};

// How many pixels of a region differ from its top-left pixel.
int pixelsDifferingIn(SDL_Surface* s, int x0, int y0, int w, int h) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  auto at = [&](int x, int y) { return static_cast<Uint32*>(rgba->pixels)[y * rgba->pitch / 4 + x]; };
  // The top-left pixel stands for the background, so a region has to begin on an empty spot. Over
  // a plain backdrop the count is then the number of drawn pixels.
  Uint32 bg = at(x0, y0);
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) n += at(x, y) != bg;
  SDL_FreeSurface(rgba);
  return n;
}
}  // namespace

TEST_F(WidgetPicture, ChineseTextDigitsTipAndButtonsReallyDraw) {
  auto back = engine::LayerColor::create({40, 70, 120, 255});
  scene_->addChild(back);
  auto tip = CommonTip::create("修改个人信息成功");
  scene_->addChild(tip);
  auto label = engine::Label::createWithSystemFont("纸飞机 飞得更高", "Microsoft YaHei", 40);
  label->setPosition(375, 900);
  scene_->addChild(label);
  auto score = CommonActionLabel::create(812, "Fail/num1/");
  score->setAnchorPoint({0.5f, 0.5f});
  score->setPosition(375, 700);
  scene_->addChild(score);
  auto price = NumGroup::create(1200, "Shop/num1/");
  price->setPosition(100, 520);
  scene_->addChild(price);
  auto turn = NumDecimalGroup::create("", 1.7, 2, "Property/2/", -10);
  turn->setPosition(450, 520);
  scene_->addChild(turn);
  auto normal = AppUtil::getClickGrayButton("Common/btn_close.png");
  auto pressed = AppUtil::getClickGrayButton("Common/btn_close.png");
  normal->setPosition(250, 300);
  pressed->setPosition(500, 300);
  pressed->selected();
  scene_->addChild(engine::Menu::create({normal, pressed}));
  auto lock = LockingScene::create();
  lock->show();
  scene_->addChild(lock);

  SDL_Surface* shot = shoot("updraft-widgets.png");
  ASSERT_NE(shot, nullptr) << path_;
  float top = 1334 - CommonTip::kBelowTop;
  // The Chinese label is drawn as glyphs, not as empty boxes or nothing.
  engine::Size ls = label->getContentSize();
  EXPECT_GT(ls.width, 200);
  EXPECT_GT(pixelsDifferingIn(shot, static_cast<int>(375 - ls.width / 2), static_cast<int>(1334 - 900 - ls.height / 2),
                              static_cast<int>(ls.width), static_cast<int>(ls.height)),
            500);
  // The tip band and the digits are on screen.
  EXPECT_GT(pixelsDifferingIn(shot, 150, static_cast<int>(1334 - top - 20), 450, 40), 500);
  EXPECT_GT(pixelsDifferingIn(shot, 100, 1334 - 520 - 40, 200, 40), 300);
  // The pressed button is darker than the released one at the same spot of the picture.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
  auto brightness = [&](int x, int y) {
    Uint8 r, g, b, a;
    SDL_GetRGBA(pixel(rgba, x, y), rgba->format, &r, &g, &b, &a);
    return r + g + b;
  };
  EXPECT_LT(brightness(500, 1334 - 300), brightness(250, 1334 - 300));
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(shot);
}
