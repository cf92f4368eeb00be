// The node's body methods live with the body, so that engine/core needs nothing from physics.
#include "engine/core/Node.h"
#include "engine/core/NodeServices.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Node::setPhysicsBody(const std::shared_ptr<PhysicsBody>& body) {
  physicsBody_ = body;
  if (body) attachBodyToWorld();
}

// Also run on entering the scene, so a body given before the node was shared or on stage joins.
void Node::attachBodyToWorld() {
  if (weak_from_this().expired()) return;
  physicsBody_->node_ = weak_from_this();
  physicsBody_->owner_ = this;
  if (auto* bodies = NodeServices::current().bodies) bodies->registerBody(physicsBody_);
}

}  // namespace engine
