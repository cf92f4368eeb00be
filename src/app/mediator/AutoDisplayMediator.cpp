#include "app/mediator/AutoDisplayMediator.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/core/AppEvent.h"
#include "app/core/ExtraConfig.h"
#include "app/model/AppModel.h"
#include "app/model/PropModel.h"
#include "app/model/TaskInfoModel.h"
#include "config/ConfigList.h"
#include "config/Item.h"
#include "engine/core/EventDispatcher.h"
#include "engine/log/Log.h"

std::vector<std::string> AutoDisplayMediator::listEventNames() {
  return {AppEvent::NTF_INIT_AUTOSTART_DATA, AppEvent::NTF_OPEN_AUTO_START, AppEvent::NTF_GET_PROP_REWARD_SUCCESS};
}

void AutoDisplayMediator::handleEvent(engine::EventCustom& event) {
  if (event.getEventName() == AppEvent::NTF_GET_PROP_REWARD_SUCCESS)
    doAutoDisplayGetProp();
  else
    doAutoStart();
}

void AutoDisplayMediator::doAutoStart() {
  TaskInfoModel& tasks = *appModel->getTaskInfoModel();
  // A task whose gift shows nothing must not stall the ones behind it.
  while (auto taskId = tasks.takeNextNewFinishedTask()) {
    const auto* row = extraConfig->AchievementConfig().find(*taskId);
    if (!row) {
      engine::log::warn("task: no Achievement row for task %d, no reward dialog", *taskId);
      continue;
    }
    const ConfigGift gift = parseConfigGift(row->gift);
    if (gift.itemId != kStarItemId) continue;
    eventDispatcher->dispatchCustomEvent(AppEvent::NTF_OPEN_GETPROP,
                                         {{"itemIndex", kStarItemId}, {"itemNum", gift.count}});
    return;
  }
}

void AutoDisplayMediator::doAutoDisplayGetProp() {
  auto reward = appModel->getPropModel()->takeFirstPropReward();
  if (!reward) return;
  eventDispatcher->dispatchCustomEvent(AppEvent::EVT_OPEN_PROP_REWARD_LAYER,
                                       {{"itemIndex", reward->first}, {"itemNum", reward->second}});
}
