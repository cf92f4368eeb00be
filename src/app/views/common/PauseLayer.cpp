/*
 * Assembles the pause overlay from a dim cover, a centred panel and a menu of two buttons. A tap
 * plays the close sound and hands control to the function given to create. The layer does not
 * remove itself, so taking it down is up to those functions.
 */
#include "app/views/common/PauseLayer.h"

#include "app/Globals.h"
#include "app/core/AppRes.h"
#include "app/core/AppUtil.h"
#include "app/core/MusicUtil.h"
#include "app/views/common/DimOverlay.h"
#include "engine/app/Director.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Sprite.h"

namespace {
constexpr float kButtonGap = 130;
// The buttons' midpoint, this far below the panel's centre (its title takes the top).
constexpr float kButtonsBelowCentre = 20;
}  // namespace

std::shared_ptr<PauseLayer> PauseLayer::create(std::function<void()> onResume, std::function<void()> onQuit) {
  auto layer = std::make_shared<PauseLayer>();
  layer->init(std::move(onResume), std::move(onQuit));
  return layer;
}

void PauseLayer::init(std::function<void()> onResume, std::function<void()> onQuit) {
  const auto size = engine::Director::get()->getVisibleSize();
  addChild(createDimOverlay());
  auto panel = engine::Sprite::create("Pause/bg_pause.png");
  panel->setPosition(size.width / 2, size.height / 2);
  addChild(panel);

  auto button = [](const char* picture, std::function<void()> then) {
    auto item = AppUtil::getClickGrayButton(picture);
    item->setCallback([then = std::move(then)](engine::MenuItem&) {
      musicUtil->playEffectMusic(AppRes::BUTTON_CLOSE);
      // Called without a test: an empty std::function throws std::bad_function_call, so both
      // callbacks must be set.
      then();
    });
    return item;
  };
  auto resume = button("Pause/btn_resume.png", std::move(onResume));
  auto quit = button("Pause/btn_quit.png", std::move(onQuit));
  const float middle = size.height / 2 - kButtonsBelowCentre;
  // With a visible height of 720 the midpoint is 340, which puts resume at 405 and quit at 275.
  resume->setPosition(size.width / 2, middle + kButtonGap / 2);
  quit->setPosition(size.width / 2, middle - kButtonGap / 2);
  auto menu = engine::Menu::create({resume, quit});
  // With the menu at the origin, the button positions above count in this layer's own frame.
  menu->setPosition(0, 0);
  addChild(menu);
}
