#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Node.h"

// The course objects on the layer: from the moment they join until they have passed below the
// screen (or were taken off elsewhere), every movement tick shifts them against the plane's heading.
class RunWorld {
 public:
  explicit RunWorld(engine::Node& layer) : layer_(layer) {}

  // Puts a course object on the layer (unless it is there already) and into the world.
  void add(const std::shared_ptr<engine::Node>& node, int z = 0);
  // The first live object with this tag, or nullptr.
  std::shared_ptr<engine::Node> find(int tag) const;
  // Shifts every object by shiftOf(its tag) and drops those gone below the screen. Every tick
  // moves the course: the list is compacted in place, and shiftOf is taken as it is (a closure
  // in a std::function would be allocated every time).
  template <class ShiftOf>
  void move(const ShiftOf& shiftOf) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < objects_.size(); ++i) {
      auto node = objects_[i].lock();
      // Objects taken off the layer elsewhere (collected, destroyed) drop out of the list.
      if (!node || node->getParent() != &layer_) continue;
      node->setPosition(node->getPosition() + shiftOf(node->getTag()));
      if (goneBelow(*node)) {
        node->removeFromParent();
        continue;
      }
      if (kept != i) objects_[kept] = std::move(objects_[i]);
      ++kept;
    }
    objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(kept), objects_.end());
  }
  const std::vector<std::weak_ptr<engine::Node>>& objects() const { return objects_; }

 private:
  static bool goneBelow(const engine::Node& node);
  engine::Node& layer_;
  std::vector<std::weak_ptr<engine::Node>> objects_;
};
