/*
 * Keeps the server's tasks and the queue of finished task ids in memory, while the marks of
 * reached achievements go through readWriter.
 */
#include "app/model/TaskInfoModel.h"

#include <nlohmann/json.hpp>
#include <string>

#include "app/Globals.h"
#include "app/model/ReadWriter.h"
#include "app/model/ServerBlock.h"
#include "engine/log/Log.h"

namespace {
// Writing and reading a mark both build the key here, so a changed prefix would lose the marks
// already stored.
std::string reachedKey(int achievementId) { return "dsadworinimatestrewardtask" + std::to_string(achievementId); }
}  // namespace

void TaskInfoModel::setCurrTaskInfo(const nlohmann::json& entries) {
  using namespace serverBlock;
  if (!entries.is_array()) {
    engine::log::warn("task: unreadable block %s, tasks kept", brief(entries).c_str());
    return;
  }
  taskInfo.clear();
  for (auto& e : entries) {
    if (!e.is_object()) continue;
    TaskRecord r;
    // Counts the records kept so far, so skipped entries leave no gap: object, number, object
    // gives sortId 1 and 2.
    r.sortId = static_cast<int>(taskInfo.size()) + 1;
    r.taskId = integer<int>(member(e, "task_id")).value_or(0);
    r.process = integer<int>(member(e, "num")).value_or(0);
    r.status = integer<int>(member(e, "status")).value_or(0);
    taskInfo.push_back(r);
  }
}

void TaskInfoModel::setCurrTaskIdHaveComplete(int achievementId) {
  readWriter->setInteger(reachedKey(achievementId), 1);
}

int TaskInfoModel::getCurrTaskInfoComplate(int achievementId) const {
  return readWriter->getInteger(reachedKey(achievementId), 0);
}

std::optional<int> TaskInfoModel::takeNextNewFinishedTask() {
  // front() and erase() need an element, so an empty queue is answered first.
  if (newFinishTaskInfo.empty()) return std::nullopt;
  int first = newFinishTaskInfo.front();
  newFinishTaskInfo.erase(newFinishTaskInfo.begin());
  return first;
}
