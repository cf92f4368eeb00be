#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "support/GameHarness.h"

// What a player sees of a view and where a player's finger goes.
namespace nodeProbe {

// A tap on the middle of the node.
inline void tap(GameHarness& game, const engine::Node& node) {
  const engine::Size s = node.getContentSize();
  const engine::Vec2 centre = node.convertToWorldSpace({s.width / 2, s.height / 2});
  game.tap(centre.x, centre.y);
}

// The node's box on the screen (for nodes that are not turned).
inline engine::Rect screenBox(const engine::Node& node) {
  const engine::Size s = node.getContentSize();
  const engine::Vec2 low = node.convertToWorldSpace({0, 0});
  const engine::Vec2 high = node.convertToWorldSpace({s.width, s.height});
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}
inline bool overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

// Every picture the node and its visible children draw, in drawing order.
inline void collectPictures(const engine::Node& node, std::vector<std::string>& out) {
  if (!node.isVisible()) return;
  if (auto p = node.dumpPicture(); !p.empty()) out.push_back(p);
  for (auto& child : node.getChildren()) collectPictures(*child, out);
}
inline std::vector<std::string> pictures(const engine::Node& node) {
  std::vector<std::string> out;
  collectPictures(node, out);
  return out;
}
inline bool shows(const engine::Node& node, const std::string& picture) {
  const auto all = pictures(node);
  return std::find(all.begin(), all.end(), picture) != all.end();
}

}  // namespace nodeProbe
