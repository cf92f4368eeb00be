/*
 * Hands an array of tasks to the task model and sends no event itself; appModel must exist before
 * a block arrives.
 */
#include "app/data/dataGetTaskInfo.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/data/BlockLog.h"
#include "app/model/AppModel.h"
#include "app/model/TaskInfoModel.h"

void dataGetTaskInfo::taskHandle(const nlohmann::json& block) {
  if (!acceptBlock(block.is_array(), "task")) return;
  appModel->getTaskInfoModel()->setCurrTaskInfo(block);
}
