#include "app/mediator/LoadingMediator.h"

#include <algorithm>

#include "app/Globals.h"
#include "app/model/AppModel.h"
#include "app/model/PreloadModel.h"
#include "engine/app/Director.h"
#include "engine/render/TextureCache.h"

void LoadingMediator::onRegsiter() {
  auto* preload = appModel->getPreloadModel();
  const auto paths = preload->getCurrLoadingRes();
  auto& cache = engine::Director::get()->getTextureCache();
  // All requests go out at once; the decodes finish in later frames, after this mediator may
  // already be gone, so the completions hold on to nothing.
  for (std::size_t i = 0; i < paths.size(); ++i) {
    preload->setCurrLodingPercent(std::min(1.0, static_cast<double>(i + 1) / paths.size()));
    cache.addImageAsync(paths[i], [](const std::shared_ptr<engine::Texture>&) {});
  }
}
