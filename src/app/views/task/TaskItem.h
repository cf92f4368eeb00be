#pragma once
#include <memory>

#include "engine/core/Node.h"

namespace engine {
class Sprite;
}  // namespace engine

// One achievement row of the task list: its description, its star reward and, once reached,
// the reached mark. It has no button.
class TaskItem : public engine::Node {
 public:
  static std::shared_ptr<TaskItem> create(int taskId);
  const char* className() const override { return "TaskItem"; }

  int getTaskId() const { return taskId; }
  // The reached mark; absent while the achievement is not reached.
  const std::shared_ptr<engine::Sprite>& getReachMark() const { return reachMark_; }

 private:
  void build();

  int taskId = 0;
  std::shared_ptr<engine::Sprite> reachMark_;
};
