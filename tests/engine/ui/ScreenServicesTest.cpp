#include <gtest/gtest.h>

#include <memory>

#include "engine/app/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/ui/Layer.h"
#include "engine/ui/Sprite.h"

using namespace engine;

namespace {
// A tall frame, so a layer sized from a director is told apart from one at the design size.
std::unique_ptr<Director> tallDirector() {
  auto d = std::make_unique<Director>(std::make_unique<HeadlessRenderer>());
  d->setFrameSize(750, 1500);
  return d;
}
constexpr const char* kPicture = "Fail/num1/1.png";
}  // namespace

// Widgets reach the live director's screen, and nothing of one that is gone: a dangling screen
// would size them from freed memory or load through a freed cache.
TEST(ScreenServices, WidgetsSeeOnlyTheDirectorThatIsLive) {
  FileUtils::setResourceRoot(UPDRAFT_TEST_RES_DIR);
  {
    auto d = tallDirector();
    EXPECT_FLOAT_EQ(Layer::create()->getContentSize().height, 1500);
    EXPECT_NE(Sprite::create(kPicture)->getTexture(), nullptr);
  }
  EXPECT_FLOAT_EQ(Layer::create()->getContentSize().height, Director::kDesignHeight) << "after the director";
  EXPECT_EQ(Sprite::create(kPicture)->getTexture(), nullptr) << "after the director";

  // A director that is no longer the current one leaves the current one's screen in place.
  auto older = tallDirector();
  Director newer(std::make_unique<HeadlessRenderer>());
  newer.setFrameSize(750, 1000);
  older.reset();
  EXPECT_FLOAT_EQ(Layer::create()->getContentSize().height, 1000);
  EXPECT_NE(Sprite::create(kPicture)->getTexture(), nullptr);
}
