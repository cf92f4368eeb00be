#pragma once
#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "app/mediator/Mediator.h"

class TaskLayer;

// The achievements: on entering the main menu with a login token it marks every newly reached
// achievement in the store, sends its stars to the server and hands the list to the reward
// queue; in the main menu and the run it opens and closes the task list.
class TaskMediator : public Mediator {
 public:
  TaskMediator() : Mediator("TaskMediator") {}
  std::vector<std::string> listEventNames() override;
  void handleEvent(engine::EventCustom& event) override;
  void onRegsiter() override;
  void onRemove() override;

  void openTaskLayer();
  void closeTaskLayer();
  // The open task list, or none.
  std::shared_ptr<TaskLayer> getTaskLayer() const;

  // The stored total an achievement kind compares with; 0 for an unknown kind.
  static int achievementTotal(int type);

 private:
  void checkCompletedTasks();
};
