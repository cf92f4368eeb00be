#pragma once
#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"

namespace engine {

// A picture. Its content size is the picture's real size; anchored at its centre by default.
class Sprite : public Node {
 public:
  static std::shared_ptr<Sprite> create(const std::string& path);
  static std::shared_ptr<Sprite> create();
  Sprite();
  const char* className() const override { return "Sprite"; }
  void setTexture(const std::string& path);
  void setTexture(const std::shared_ptr<Texture>& texture);
  const std::shared_ptr<Texture>& getTexture() const { return texture_; }
  // Part of the picture, in picture pixels from its top-left corner.
  void setTextureRect(const TexRect& rect);
  void setFlippedX(bool f) { flipX_ = f; }
  void setFlippedY(bool f) { flipY_ = f; }
  bool isFlippedX() const { return flipX_; }
  const std::string& getPath() const { return path_; }
  void draw(Renderer& renderer, const Affine& toWorld, float alpha) override;
  std::string dumpPicture() const override { return path_; }

 protected:
  std::shared_ptr<Texture> texture_;
  TexRect rect_;
  std::string path_;
  bool flipX_ = false, flipY_ = false;
};

// Four corners of a w×h box in world space through a transform.
Quad quadFor(const Affine& toWorld, float w, float h);

}  // namespace engine
