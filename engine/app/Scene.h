#pragma once
#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/NodeServices.h"

namespace engine {

class Label;
class PhysicsWorld;

// The root of what is drawn. The game runs one scene for its whole life.
class Scene : public Node, public BodyRegistry {
 public:
  static std::shared_ptr<Scene> create();
  // A scene whose physics world finds overlaps between bodies each frame.
  static std::shared_ptr<Scene> createWithPhysics();
  ~Scene() override;
  const char* className() const override { return "Scene"; }
  PhysicsWorld* getPhysicsWorld() const { return physics_.get(); }
  void onEnterTree() { setRunningRecursive(true); }
  void onExitTree() { setRunningRecursive(false); }
  // Bodies join this scene's world; a scene without physics keeps none.
  void registerBody(const std::shared_ptr<PhysicsBody>& body) override;
  void drawStats(class Renderer& renderer, const std::string& text);

 private:
  std::unique_ptr<PhysicsWorld> physics_;
  std::shared_ptr<Label> stats_;
};

}  // namespace engine
