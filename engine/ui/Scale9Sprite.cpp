/*
 * Cuts a picture into a three by three grid and draws each cell as its own quad. The create()
 * calls take the texture from the current screen's cache and set the insets. draw() then works out
 * the cuts afresh from the insets, the picture size and the content size, so a change to either
 * setting shows at the next draw. With no current screen there is no texture: the original size is
 * zero and nothing is drawn.
 */
#include "engine/ui/Scale9Sprite.h"

#include <algorithm>

#include "engine/render/ScreenServices.h"
#include "engine/render/TextureCache.h"

namespace engine {

std::shared_ptr<Scale9Sprite> Scale9Sprite::create(const std::string& path) {
  auto s = create(path, {});
  Size o = s->getOriginalSize();
  // A 90 by 60 picture gets {30, 20, 30, 20}, which leaves caps of 30 at the sides and 20 at top
  // and bottom.
  s->insets_ = {o.width / 3, o.height / 3, o.width / 3, o.height / 3};
  return s;
}

std::shared_ptr<Scale9Sprite> Scale9Sprite::create(const std::string& path, const TexRect& capInsets) {
  auto s = std::make_shared<Scale9Sprite>();
  s->path_ = path;
  if (auto* screen = ScreenServices::current()) s->texture_ = screen->textures->get(path);
  s->insets_ = capInsets;
  s->setContentSize(s->getOriginalSize());
  return s;
}

Scale9Sprite::Scale9Sprite() { setAnchorPoint({0.5f, 0.5f}); }

Size Scale9Sprite::getOriginalSize() const {
  return texture_ ? Size(static_cast<float>(texture_->width), static_cast<float>(texture_->height)) : Size();
}

void Scale9Sprite::draw(Renderer& renderer, const Affine& toWorld, float alpha) {
  if (!texture_) return;
  Size o = getOriginalSize();
  Size s = getContentSize();
  // Source columns and rows (picture pixels, y down) and where they land (node units, y up).
  float left = std::clamp(insets_.x, 0.0f, o.width), right = std::clamp(o.width - insets_.x - insets_.w, 0.0f, o.width);
  float top = std::clamp(insets_.y, 0.0f, o.height),
        bottom = std::clamp(o.height - insets_.y - insets_.h, 0.0f, o.height);
  // A target smaller than the two caps shrinks the caps in proportion.
  float kx = left + right > s.width && left + right > 0 ? s.width / (left + right) : 1;
  float ky = top + bottom > s.height && top + bottom > 0 ? s.height / (top + bottom) : 1;
  const float srcX[4] = {0, left, o.width - right, o.width};
  const float srcY[4] = {0, top, o.height - bottom, o.height};
  // With side caps of 30, a width of 200 gives 0, 30, 170, 200. A width of 40 makes kx 2/3 and
  // gives 0, 20, 20, 40, so the middle column closes up and is skipped below.
  const float dstX[4] = {0, left * kx, s.width - right * kx, s.width};
  // Runs from high to low, because row 0 is the picture's top and node y points up.
  const float dstY[4] = {s.height, s.height - top * ky, bottom * ky, 0};
  Color3B c = getColor();
  Color4B tint{c.r, c.g, c.b, static_cast<unsigned char>(std::clamp(alpha * 255.0f, 0.0f, 255.0f))};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      TexRect src{srcX[col], srcY[row], srcX[col + 1] - srcX[col], srcY[row + 1] - srcY[row]};
      float w = dstX[col + 1] - dstX[col], h = dstY[row] - dstY[row + 1];
      if (src.w <= 0 || src.h <= 0 || w <= 0 || h <= 0) continue;
      Vec2 bl{dstX[col], dstY[row + 1]};
      Quad q{{toWorld.apply(bl), toWorld.apply({bl.x + w, bl.y}), toWorld.apply({bl.x + w, bl.y + h}),
              toWorld.apply({bl.x, bl.y + h})}};
      renderer.drawTexture(*texture_, src, q, tint);
    }
  }
}

}  // namespace engine
