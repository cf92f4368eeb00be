// The run's effect textures are in the cache soon after start-up, decoded from real files.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "app/model/AppModel.h"
#include "app/model/PreloadModel.h"
#include "engine/render/TextureCache.h"
#include "support/GameHarness.h"

TEST(LoadingMediator, PreloadsTheTenEffectTexturesAtStartUp) {
  GameHarness h("preload", false);
  std::set<std::string> missing;
  h.director().getTextureCache().setMissingObserver([&](const std::string& p) { missing.insert(p); });
  h.start();

  const auto paths = appModel->getPreloadModel()->getCurrLoadingRes();
  ASSERT_EQ(paths.size(), 10u);
  EXPECT_EQ(paths.front(), "Animation/effect_dead/dead_1.png");
  EXPECT_EQ(paths.back(), "Animation/effect_front/front_4.png");
  EXPECT_DOUBLE_EQ(appModel->getPreloadModel()->getCurrLodingPercent(), 1.0);

  // The decodes run on worker threads and land in the cache in a later frame.
  auto& cache = h.director().getTextureCache();
  auto allLoaded = [&] {
    for (auto& p : paths)
      if (!cache.isLoaded(p)) return false;
    return true;
  };
  // A loaded machine may take its time; what matters is that every decode lands.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!allLoaded() && std::chrono::steady_clock::now() < deadline) {
    h.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(allLoaded());
  EXPECT_TRUE(missing.empty()) << *missing.begin();
}
