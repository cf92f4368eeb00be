/*
 * Builds the buttons that dialogs share and turns a tap into an event. The callback plays the
 * sound and dispatches the payload, so what the tap means is decided by whoever listens for
 * VIEW_BUTTON_CLICK.
 */
#include "app/views/common/DialogParts.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/core/AppEvent.h"
#include "app/core/AppRes.h"
#include "app/core/AppUtil.h"
#include "app/core/MusicUtil.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Node.h"
#include "engine/ui/Menu.h"

namespace {
// From the panel's top-right corner to the close button's centre.
constexpr engine::Vec2 kCloseInset{20, 10};
}  // namespace

void sendButtonClick(const char* sound, const nlohmann::json& payload) {
  // musicUtil is tested as well, so a tap made while there is no sound helper still sends its
  // event.
  if (sound && musicUtil) musicUtil->playEffectMusic(sound);
  eventDispatcher->dispatchCustomEvent(AppEvent::VIEW_BUTTON_CLICK, payload);
}

void placeOnPanel(engine::Node& panel, const std::shared_ptr<engine::Node>& node, engine::Vec2 anchor,
                  engine::Vec2 at) {
  node->setAnchorPoint(anchor);
  node->setPosition(at.x, at.y);
  panel.addChild(node);
}

std::shared_ptr<engine::MenuItemSprite> addDialogButton(engine::Node& parent, const std::string& picture,
                                                        const char* sound, const nlohmann::json& payload) {
  auto button = AppUtil::getClickGrayButton(picture);
  // The lambda copies the payload but holds just the pointer for sound, so that string must
  // outlive the button, as a literal does.
  button->setCallback([sound, payload](engine::MenuItem&) { sendButtonClick(sound, payload); });
  parent.addChild(engine::Menu::create({button}));
  return button;
}

std::shared_ptr<engine::MenuItemSprite> addDialogCloseButton(engine::Node& panel, const nlohmann::json& payload) {
  auto button = addDialogButton(panel, "Common/btn_close.png", AppRes::BG_ADD_POWER, payload);
  const engine::Size size = panel.getContentSize();
  // Measured from the panel's size: a 600 by 400 panel puts the centre at (580, 390) in the menu's
  // frame.
  button->setPosition(size.width - kCloseInset.x, size.height - kCloseInset.y);
  return button;
}
