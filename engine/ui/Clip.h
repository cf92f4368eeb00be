#pragma once
#include <algorithm>
#include "engine/core/Node.h"
#include "engine/render/Renderer.h"

namespace engine {

// Clips drawing to a node's content box (in world space) for the life of the scope. An
// invisible node draws nothing anyway, so it pushes no clip.
class ClipScope {
 public:
  ClipScope(Renderer& renderer, const Node& node, const Affine& parentToWorld) : renderer_(renderer) {
    if (!node.isVisible()) return;
    Affine t = parentToWorld * node.nodeToParentTransform();
    Size s = node.getContentSize();
    Vec2 c[4] = {t.apply({0, 0}), t.apply({s.width, 0}), t.apply({s.width, s.height}), t.apply({0, s.height})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
    renderer_.pushClip(Rect(x0, y0, x1 - x0, y1 - y0));
    pushed_ = true;
  }
  ~ClipScope() {
    if (pushed_) renderer_.popClip();
  }
  ClipScope(const ClipScope&) = delete;
  ClipScope& operator=(const ClipScope&) = delete;

 private:
  Renderer& renderer_;
  bool pushed_ = false;
};

}  // namespace engine
