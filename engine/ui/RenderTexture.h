#pragma once
#include <memory>

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"

namespace engine {

class Sprite;

// An off-screen picture that nodes can be drawn into. Like GL render targets it keeps its bottom
// row first, so a sprite showing it must be flipped vertically (getSprite() already is).
class RenderTexture : public Node {
 public:
  static std::shared_ptr<RenderTexture> create(int width, int height);
  const char* className() const override { return "RenderTexture"; }
  // Clears the picture to `clear` and draws `source` (and its children) into it, placed by its
  // own position, scale and rotation as if it were at the root of the scene.
  void render(Node& source, Color4B clear = {0, 0, 0, 0});
  const std::shared_ptr<Texture>& getTexture() const { return texture_; }
  // A flipped sprite of the picture, a child of this node, drawn with it.
  const std::shared_ptr<Sprite>& getSprite() const { return sprite_; }

 private:
  std::shared_ptr<Texture> texture_;
  std::shared_ptr<Sprite> sprite_;
};

}  // namespace engine
