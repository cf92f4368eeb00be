#pragma once
#include <optional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// A server task record (the slots of GameConfig::taskProperty, by name).
struct TaskRecord {
  int sortId = 0;  // position in the server's list, from 1
  int taskId = 0;
  int process = 0;
  int status = 0;
};

// Achievement bookkeeping: which achievements were reached (in the store) and which reached ones
// still wait for their reward dialog. The waiting list holds task ids only; item rewards wait in
// PropModel.
class TaskInfoModel {
 public:
  // The "task" block: entries with task_id, num and status.
  void setCurrTaskInfo(const nlohmann::json& entries);
  const std::vector<TaskRecord>& getCurrTaskInfo() const { return taskInfo; }

  // Marks the achievement reached (and its reward granted), for good.
  void setCurrTaskIdHaveComplete(int achievementId);
  // 1 once reached, else 0.
  int getCurrTaskInfoComplate(int achievementId) const;

  void setCurrNewFinishedTask(std::vector<int> taskIds) { newFinishTaskInfo = std::move(taskIds); }
  std::vector<int>& getCurrNewFinishedTask() { return newFinishTaskInfo; }
  // Takes the first waiting task id out of the list.
  std::optional<int> takeNextNewFinishedTask();

 private:
  std::vector<TaskRecord> taskInfo;
  std::vector<int> newFinishTaskInfo;
};
