#pragma once
#include <memory>

namespace engine {

class ActionManager;
class PhysicsBody;
class Scheduler;

// Where a node's body goes when it gets one: the running scene hands it to its world.
class BodyRegistry {
 public:
  virtual ~BodyRegistry() = default;
  virtual void registerBody(const std::shared_ptr<PhysicsBody>& body) = 0;
};

// What nodes reach while they live. The director installs its timers, its actions and the running
// scene; with nothing installed a node schedules, tracks and registers nothing.
struct NodeServices {
  Scheduler* scheduler = nullptr;
  ActionManager* actions = nullptr;
  BodyRegistry* bodies = nullptr;
  static NodeServices& current();
};

}  // namespace engine
