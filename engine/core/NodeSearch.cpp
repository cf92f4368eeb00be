#include "engine/core/NodeSearch.h"

#include "engine/core/Node.h"

namespace engine {
namespace {
// Walks the tree in drawing order: children below zero, the node itself, then the rest.
void visitSeen(Node& node, float parentAlpha, const std::string& picture, Node*& last) {
  if (!node.isVisible()) return;
  const float alpha = parentAlpha * node.getOpacity() / 255.0f;
  const auto& children = node.getChildrenInDrawOrder();
  std::size_t i = 0;
  for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) visitSeen(*children[i], alpha, picture, last);
  if (alpha > 0 && node.dumpPicture() == picture) last = &node;
  for (; i < children.size(); ++i) visitSeen(*children[i], alpha, picture, last);
}
}  // namespace

Node* findFrontmostShowing(Node& root, const std::string& picture) {
  Node* last = nullptr;
  visitSeen(root, 1.0f, picture, last);
  return last;
}

}  // namespace engine
