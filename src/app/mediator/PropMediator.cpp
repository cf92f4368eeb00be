/*
 * Opens the reward layer from an event carrying an item id and a count, and closes it on that
 * layer's own close click. One key holds the layer, so a new reward replaces the one on screen.
 */
#include "app/mediator/PropMediator.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/core/AppEvent.h"
#include "app/core/ExtraConfig.h"
#include "app/core/GameConfig.h"
#include "app/views/AppView.h"
#include "app/views/prop/propGetRewardLayer.h"
#include "engine/core/EventDispatcher.h"
#include "engine/log/Log.h"

namespace {
const char* const kRewardSlot = "propGetRewardLayer";
}

std::vector<std::string> PropMediator::listEventNames() {
  return {AppEvent::EVT_OPEN_PROP_REWARD_LAYER, AppEvent::VIEW_BUTTON_CLICK};
}

void PropMediator::handleEvent(engine::EventCustom& event) {
  const nlohmann::json& data = event.getUserData();
  // value() throws on JSON that is not an object, so such payloads stop here.
  if (!data.is_object()) return;
  if (event.getEventName() == AppEvent::EVT_OPEN_PROP_REWARD_LAYER) {
    // The 0LL default makes value() read the count as long long instead of int.
    openPropGetRewardLayer(data.value("itemIndex", 0), data.value("itemNum", 0LL));
    return;
  }
  // Click events are shared between screens, so both the class name and the action must match.
  if (data.value("className", "") == "propGetRewardLayer" && data.value("action", "") == "close")
    closePropGetRewardLayer();
}

void PropMediator::onRemove() { removeAllControllViews(); }

void PropMediator::openPropGetRewardLayer(int itemId, long long count) {
  // Closing comes before the item check, so an unknown id still takes the previous reward off the
  // screen.
  closePropGetRewardLayer();
  if (!extraConfig->ItemConfig().contains(itemId)) {
    engine::log::warn("prop: no Item row for item id %d, no reward layer", itemId);
    return;
  }
  openView(kRewardSlot, GameConfig::appViewItemProperty::kTipGround,
           [&] { return propGetRewardLayer::create(itemId, count); });
}

void PropMediator::closePropGetRewardLayer() { deleteDefineView(kRewardSlot); }

std::shared_ptr<propGetRewardLayer> PropMediator::getPropGetRewardLayer() const {
  return std::dynamic_pointer_cast<propGetRewardLayer>(getControllView(kRewardSlot));
}
