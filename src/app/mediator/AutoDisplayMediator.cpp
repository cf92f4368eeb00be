/*
 * Turns finished tasks and granted items into reward dialogs. A star reward needs two things that
 * may come in either order: its task, taken from the task model, and the answer to its payout.
 * doAutoStart() parks a task in `waiting_` while its answer is missing; payoutAnswered() records
 * answers in `credited_` and releases the parked task. Item rewards need no answer and are shown
 * at once.
 */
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

namespace {
// The one `credited` value that suppresses a dialog; other text, or no such field, lets it show.
constexpr const char* kRefused = "refused";
}  // namespace

std::vector<std::string> AutoDisplayMediator::listEventNames() {
  return {AppEvent::NTF_INIT_AUTOSTART_DATA, AppEvent::NTF_OPEN_AUTO_START, AppEvent::NTF_GET_PROP_REWARD_SUCCESS,
          AppEvent::NTF_REWARD_COMMIT_SETTLED};
}

void AutoDisplayMediator::handleEvent(engine::EventCustom& event) {
  const std::string& eventName = event.getEventName();
  if (eventName == AppEvent::NTF_GET_PROP_REWARD_SUCCESS)
    doAutoDisplayGetProp();
  else if (eventName == AppEvent::NTF_REWARD_COMMIT_SETTLED)
    payoutAnswered(event.getUserData());
  else
    doAutoStart();
}

void AutoDisplayMediator::doAutoStart() {
  // One reward is parked at a time. Taking another task here could overwrite it and lose its
  // dialog.
  if (waiting_) return;
  TaskInfoModel& tasks = *appModel->getTaskInfoModel();
  // A task whose gift shows nothing must not stall the ones behind it.
  while (auto taskId = tasks.takeNextNewFinishedTask()) {
    const auto* row = extraConfig->AchievementConfig().find(*taskId);
    if (!row) {
      engine::log::warn("task: no Achievement row for task %d, no reward dialog", *taskId);
      continue;
    }
    const ConfigGift gift = parseConfigGift(row->gift);
    // Gifts other than stars get no dialog here, and the task has already left the queue.
    if (gift.itemId != kStarItemId) continue;
    const auto answer = credited_.find(*taskId);
    if (answer == credited_.end()) {
      // No answer yet: the search stops, and the tasks behind this one stay in the model.
      waiting_ = StarReward{*taskId, gift.count};
      return;
    }
    if (answer->second == kRefused) continue;
    // Shows one dialog per call; the tasks left in the model need another doAutoStart().
    showStarReward({*taskId, gift.count});
    return;
  }
}

void AutoDisplayMediator::payoutAnswered(const nlohmann::json& payload) {
  if (!payload.is_object() || !payload.contains("taskId") || !payload["taskId"].is_number_integer()) return;
  const int taskId = payload["taskId"].get<int>();
  const std::string credited = payload.value("credited", "");
  // Kept even when nothing is parked: if the answer for task 7 comes before doAutoStart() reaches
  // task 7, it is found there and the dialog opens without waiting.
  credited_[taskId] = credited;
  if (!waiting_ || waiting_->taskId != taskId) return;
  const StarReward reward = *waiting_;
  // Must be cleared before the next step, because doAutoStart() returns at once while a reward is
  // parked.
  waiting_.reset();
  if (credited == kRefused) {
    engine::log::info("task: achievement %d refused by the server, no reward dialog", taskId);
    doAutoStart();
  } else {
    showStarReward(reward);
  }
}

void AutoDisplayMediator::showStarReward(const StarReward& reward) {
  eventDispatcher->dispatchCustomEvent(AppEvent::NTF_OPEN_GETPROP,
                                       {{"itemIndex", kStarItemId}, {"itemNum", reward.stars}});
}

void AutoDisplayMediator::doAutoDisplayGetProp() {
  auto reward = appModel->getPropModel()->takeFirstPropReward();
  if (!reward) return;
  eventDispatcher->dispatchCustomEvent(AppEvent::EVT_OPEN_PROP_REWARD_LAYER,
                                       {{"itemIndex", reward->first}, {"itemNum", reward->second}});
}
