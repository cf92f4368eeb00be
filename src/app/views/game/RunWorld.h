#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {
class Node;
}

// The course objects on the layer: from the moment they join until they have passed below the
// screen (or were taken off elsewhere), every movement tick shifts them against the plane's heading.
class RunWorld {
 public:
  explicit RunWorld(engine::Node& layer) : layer_(layer) {}

  // Puts a course object on the layer (unless it is there already) and into the world.
  void add(const std::shared_ptr<engine::Node>& node, int z = 0);
  // The first live object with this tag, or nullptr.
  std::shared_ptr<engine::Node> find(int tag) const;
  // Shifts every object by shiftOf(its tag) and drops those gone below the screen.
  void move(const std::function<engine::Vec2(int tag)>& shiftOf);
  const std::vector<std::weak_ptr<engine::Node>>& objects() const { return objects_; }

 private:
  engine::Node& layer_;
  std::vector<std::weak_ptr<engine::Node>> objects_;
};
