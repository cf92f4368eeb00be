/*
 * Creates scenes, with a PhysicsWorld of their own on request, and draws a line of statistics text
 * straight to the renderer through a temporary label that never joins the scene's nodes.
 */
#include "engine/ui/Scene.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Label.h"

namespace engine {

std::shared_ptr<Scene> Scene::create() { return std::make_shared<Scene>(); }

std::shared_ptr<Scene> Scene::createWithPhysics() {
  auto s = create();
  s->physics_ = std::make_unique<PhysicsWorld>();
  return s;
}

// Defined here, where PhysicsWorld is a complete type, as deleting through a std::unique_ptr
// requires.
Scene::~Scene() = default;

void Scene::drawStats(Renderer& renderer, const std::string& text) {
  auto label = Label::createWithSystemFont(text, "Microsoft YaHei", 22);
  label->setAnchorPoint({0, 0});
  label->setPosition(8, 8);
  label->setColor({255, 255, 0});
  label->visit(renderer, Affine{}, 1.0f);
}

}  // namespace engine
