#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/core/MainThreadQueue.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/HeadlessRenderer.h"

namespace {

const std::string kHall = "Shop/icon_star.png", kShop = "Prop/icon_citie.png", kRun = "Prop/icon_jiasu.png",
                  kMap = "Air/battle/map_bg_2/main_bg2.png", kPreloaded = "Animation/effect_dead/dead_1.png";

// Drains the main queue until the decode ahead has landed (it runs on a worker thread).
bool landed(engine::TextureCache& cache, engine::MainThreadQueue& queue, const std::string& path) {
  for (int i = 0; i < 500 && !cache.isLoaded(path); ++i) {
    queue.drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return cache.isLoaded(path);
}

// Pictures live as long as something shows them or the scene entered or the one expected next
// asked for them; the next scene's (and those it is expected to ask for) are decoded ahead.
TEST(TextureCache, KeepsTheSceneAndTheNextOnesPicturesAndDecodesTheNextOnesAhead) {
  engine::FileUtils::setResourceRoot(UPDRAFT_TEST_RES_DIR);
  engine::HeadlessRenderer renderer;
  auto queue = std::make_shared<engine::MainThreadQueue>();
  engine::TextureCache cache(renderer, queue);
  // Preloaded at start-up, before any scene: kept through every scene change below.
  cache.addImageAsync(kPreloaded, nullptr);
  ASSERT_TRUE(landed(cache, *queue, kPreloaded));

  cache.enterScene("hall", "run");
  cache.get(kHall);
  cache.enterScene("shop", "hall");
  cache.get(kShop);
  EXPECT_TRUE(cache.isLoaded(kHall)) << "the hall is expected next";

  cache.enterScene("run", "run");
  const auto shown = cache.get(kRun);
  EXPECT_FALSE(cache.isLoaded(kHall)) << "neither this scene nor the next asked for it";
  EXPECT_FALSE(cache.isLoaded(kShop));

  cache.expect("run", {kMap});
  cache.enterScene("hall", "run");
  EXPECT_TRUE(cache.isLoaded(kRun)) << "shown, and the run comes next";
  EXPECT_TRUE(landed(cache, *queue, kMap)) << "what the run is expected to ask for is decoded ahead";

  cache.enterScene("shop", "shop");
  EXPECT_TRUE(cache.isLoaded(kRun)) << "a picture something still shows stays";
  EXPECT_FALSE(cache.isLoaded(kMap));
  EXPECT_TRUE(cache.isLoaded(kPreloaded)) << "the start-up's preloads stay";
}

}  // namespace
