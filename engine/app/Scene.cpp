#include "engine/app/Scene.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Label.h"

namespace engine {

std::shared_ptr<Scene> Scene::create() { return std::make_shared<Scene>(); }

std::shared_ptr<Scene> Scene::createWithPhysics() {
  auto s = create();
  s->physics_ = std::make_unique<PhysicsWorld>();
  return s;
}

Scene::~Scene() = default;

void Scene::registerBody(const std::shared_ptr<PhysicsBody>& body) {
  if (physics_) physics_->addBody(body);
}

void Scene::drawStats(Renderer& renderer, const std::string& text) {
  // One label kept for the counter: it renders its text again only when the text changes.
  if (!stats_) {
    stats_ = Label::createWithSystemFont(text, "Microsoft YaHei", 22);
    stats_->setAnchorPoint({0, 0});
    stats_->setPosition(8, 8);
    stats_->setColor({255, 255, 0});
  }
  stats_->setString(text);
  stats_->visit(renderer, Affine{}, 1.0f);
}

}  // namespace engine
