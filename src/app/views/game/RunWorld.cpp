/*
 * Tracks course objects by weak reference, so find passes over those that have died or left the
 * layer.
 */
#include "app/views/game/RunWorld.h"

void RunWorld::add(const std::shared_ptr<engine::Node>& node, int z) {
  if (!node) return;
  if (node->getParent() != &layer_) layer_.addChild(node, z);
  objects_.push_back(node);
}

std::shared_ptr<engine::Node> RunWorld::find(int tag) const {
  for (const auto& weak : objects_) {
    auto node = weak.lock();
    if (node && node->getParent() == &layer_ && node->getTag() == tag) return node;
  }
  return nullptr;
}

bool RunWorld::goneBelow(const engine::Node& node) {
  const float top =
      node.getPositionY() + (1 - node.getAnchorPoint().y) * node.getContentSize().height * node.getScaleY();
  // Anchor y 0.5, height 100, scale 1: at y -50 the top is 0, so it's gone.
  return top <= 0;
}
