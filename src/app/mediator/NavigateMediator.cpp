/*
 * Toggles the extension panel: the same event opens it when none is alive and closes it otherwise.
 * The weak pointer decides which, and the panel is also kept under its key for removal.
 */
#include "app/mediator/NavigateMediator.h"

#include "app/Globals.h"
#include "app/core/AppEvent.h"
#include "app/core/GameConfig.h"
#include "app/views/AppView.h"
#include "app/views/game/ExtensionLayer.h"

namespace {
constexpr const char* kExtensionKey = "extensionLayer";
}

void NavigateMediator::onRemove() {
  removeAllControllViews();
  extensionLayer.reset();
}

std::vector<std::string> NavigateMediator::listEventNames() { return {AppEvent::NTF_CHANGE_EXTENSION_LAYER}; }

void NavigateMediator::handleEvent(engine::EventCustom&) {
  if (!extensionLayer.expired()) {
    deleteDefineView(kExtensionKey);
    extensionLayer.reset();
    return;
  }
  extensionLayer = openView(kExtensionKey, GameConfig::appViewItemProperty::kDialogGround, [] {
    // The z-order is set before openView attaches the panel to its band.
    auto panel = ExtensionLayer::create();
    // Below the other dialogs of the band.
    panel->setLocalZOrder(-1);
    return panel;
  });
}
