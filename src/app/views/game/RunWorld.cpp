#include "app/views/game/RunWorld.h"

#include "engine/core/Node.h"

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

void RunWorld::move(const std::function<engine::Vec2(int tag)>& shiftOf) {
  std::vector<std::weak_ptr<engine::Node>> kept;
  kept.reserve(objects_.size());
  for (auto& weak : objects_) {
    auto node = weak.lock();
    // Objects taken off the layer elsewhere (collected, destroyed) drop out of the list.
    if (!node || node->getParent() != &layer_) continue;
    node->setPosition(node->getPosition() + shiftOf(node->getTag()));
    const float top = node->getPositionY() +
                      (1 - node->getAnchorPoint().y) * node->getContentSize().height * node->getScaleY();
    if (top <= 0) {
      node->removeFromParent();
      continue;
    }
    kept.push_back(weak);
  }
  objects_ = std::move(kept);
}
