/*
 * Caps a node's drawn width by lowering its scale.
 */
#include "app/views/common/FitWidth.h"

#include <algorithm>

#include "engine/core/Node.h"

void fitWidth(engine::Node& node, float width) {
  const float natural = node.getContentSize().width;
  // A node 200 wide at scale 1 with a limit of 150 gets 0.75 on both axes; a negative limit gives
  // 0.
  if (natural > 0 && natural * node.getScaleX() > width) node.setScale(std::max(0.0f, width) / natural);
}
