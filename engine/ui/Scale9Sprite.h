#pragma once
#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"

namespace engine {

// A picture cut into nine parts by cap insets: the corners keep their size, the edges stretch
// along one axis and the centre along both, so a panel can take any size without blurring its
// border. Its content size is the picture's until set otherwise. Anchored at its centre.
class Scale9Sprite : public Node {
 public:
  // Insets default to the middle third of the picture in each direction.
  static std::shared_ptr<Scale9Sprite> create(const std::string& path);
  // capInsets: the stretchable centre, in picture pixels from the top-left corner.
  static std::shared_ptr<Scale9Sprite> create(const std::string& path, const TexRect& capInsets);
  Scale9Sprite();
  const char* className() const override { return "Scale9Sprite"; }
  void setPreferredSize(Size s) { setContentSize(s); }
  Size getOriginalSize() const;
  void setCapInsets(const TexRect& insets) { insets_ = insets; }
  const TexRect& getCapInsets() const { return insets_; }
  void draw(Renderer& renderer, const Affine& toWorld, float alpha) override;
  std::string dumpPicture() const override { return path_; }

 private:
  std::shared_ptr<Texture> texture_;
  std::string path_;
  TexRect insets_;
};

}  // namespace engine
