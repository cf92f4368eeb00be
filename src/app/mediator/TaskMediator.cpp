/*
 * Pays out achievements at the main menu and manages the task list dialog. Registration runs the
 * check, which goes one way: stored totals are compared with the config rows, flags are set, stars
 * are committed, the reached ids go to TaskInfoModel, and an event follows. The dialog half holds
 * no pointer of its own; opening, closing and lookup meet in one slot key of the base class.
 */
#include "app/mediator/TaskMediator.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "app/Globals.h"
#include "app/core/AppEvent.h"
#include "app/core/ExtraConfig.h"
#include "app/core/GameConfig.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "app/model/TaskInfoModel.h"
#include "app/net/netGameCommit.h"
#include "app/views/AppView.h"
#include "app/views/task/TaskLayer.h"
#include "config/ConfigList.h"
#include "config/Item.h"
#include "engine/core/EventDispatcher.h"
#include "engine/log/Log.h"

namespace {
const char* const kTaskSlot = "TaskLayer";
}  // namespace

std::vector<std::string> TaskMediator::listEventNames() {
  return {AppEvent::NTF_OPEN_TASKLAYER, AppEvent::VIEW_BUTTON_CLICK};
}

void TaskMediator::handleEvent(engine::EventCustom& event) {
  if (event.getEventName() == AppEvent::NTF_OPEN_TASKLAYER) {
    openTaskLayer();
    return;
  }
  // value() throws on JSON that is not an object, so is_object() has to be tested first.
  const nlohmann::json& data = event.getUserData();
  if (data.is_object() && data.value("className", "") == "TaskLayer" && data.value("action", "") == "close")
    closeTaskLayer();
}

void TaskMediator::onRegsiter() { checkCompletedTasks(); }

void TaskMediator::onRemove() { removeAllControllViews(); }

void TaskMediator::openTaskLayer() {
  openView(kTaskSlot, GameConfig::appViewItemProperty::kDialogGround, [] { return TaskLayer::create(); });
}

void TaskMediator::closeTaskLayer() { deleteDefineView(kTaskSlot); }

std::shared_ptr<TaskLayer> TaskMediator::getTaskLayer() const {
  return std::dynamic_pointer_cast<TaskLayer>(getControllView(kTaskSlot));
}

// The distance kind compares with the best score, not with the distance of the current run. Deaths
// add up over all runs, while the other two kinds are single-run bests.
int TaskMediator::achievementTotal(int type) {
  const GameInfoModel& game = *appModel->getGameInfoModel();
  switch (type) {
    case GameConfig::taskCategory::kTaskTypeFlyDistance: return game.getBestGameScore();
    case GameConfig::taskCategory::kTaskDeathCount: return game.getTotalGameDeath();
    case GameConfig::taskCategory::kTaskSpeedTime: return game.getBestSpeedUpTime();
    default: return 0;
  }
}

void TaskMediator::checkCompletedTasks() {
  const GameInfoModel& game = *appModel->getGameInfoModel();
  // Returning here also skips the list and the event at the end.
  if (game.getCurrSceneType() != GameConfig::sceneConfig::kSceneLogin || game.getGameToken().empty()) return;
  TaskInfoModel& tasks = *appModel->getTaskInfoModel();
  std::vector<int> reached;
  // Each flag is stored before its stars go to the outbox, which keeps them until the server
  // has answered; the server applies each payout once.
  for (const auto& [id, row] : extraConfig->AchievementConfig().rows()) {
    // A row with key 100 waits at a total of 99 and is reached at 100. An unknown kind totals 0,
    // so a key above 0 keeps it out.
    if (tasks.getCurrTaskInfoComplate(id) != 0 || achievementTotal(row.type) < row.key) continue;
    reached.push_back(id);
    tasks.setCurrTaskIdHaveComplete(id);
  }
  for (int id : reached) {
    const ConfigGift gift = parseConfigGift(extraConfig->AchievementConfig().get(id).gift);
    engine::log::info("task: achievement %d reached, %d of item %d", id, gift.count, gift.itemId);
    // A gift of another item is only logged here; its id still goes into the reached list.
    if (gift.itemId == kStarItemId) netGameCommit::gameCommit(0, gift.count, id);
  }
  // The move empties the vector, so it comes after the payout loop, and before the event so that
  // its listeners find the new list.
  tasks.setCurrNewFinishedTask(std::move(reached));
  eventDispatcher->dispatchCustomEvent(AppEvent::NTF_INIT_AUTOSTART_DATA);
}
