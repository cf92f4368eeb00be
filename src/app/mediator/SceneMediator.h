#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/mediator/Mediator.h"
#include "engine/core/Scheduler.h"

namespace engine {
class Node;
}

// Registers the always-on mediators, and swaps the scene-bound mediators 0.05 s after each
// scene request (the first request of a pending switch wins); meanwhile no touch reaches the
// screen.
class SceneMediator : public Mediator {
 public:
  SceneMediator() : Mediator("SceneMediator") {}
  ~SceneMediator() override;
  std::vector<std::string> listEventNames() override;
  void handleEvent(engine::EventCustom& event) override;
  void onRegsiter() override;
  void onRemove() override;
  void changeScene();
  void clearCurrentScene();

  // Mediators of a scene type, in registration order (empty for an unknown type).
  static const std::vector<std::string>& sceneMediators(const std::string& sceneType);
  static const std::vector<std::string>& alwaysOnMediators();

 private:
  void registerByName(const std::string& name);
  void holdTaps();
  void releaseTaps();
  std::string currSceneTag;
  bool currChangeScene = false;
  engine::Scheduler::Id pendingEntry = 0;
  std::weak_ptr<engine::Node> tapGuard;
};
