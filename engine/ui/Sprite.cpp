/*
 * Draws a picture, or a part of one, as a textured four-cornered shape. Setting a texture by path
 * asks the current screen's texture cache for it, then hands over to the overload that resets the
 * source rectangle and content size to the whole picture. A sub-rectangle therefore has to be set
 * after the texture, not before.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>

#include "engine/render/ScreenServices.h"
#include "engine/render/TextureCache.h"

namespace engine {

Quad quadFor(const Affine& t, float w, float h) {
  return Quad{{t.apply({0, 0}), t.apply({w, 0}), t.apply({w, h}), t.apply({0, h})}};
}

std::shared_ptr<Sprite> Sprite::create(const std::string& path) {
  auto s = std::make_shared<Sprite>();
  s->setTexture(path);
  return s;
}

std::shared_ptr<Sprite> Sprite::create() { return std::make_shared<Sprite>(); }

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

void Sprite::setTexture(const std::string& path) {
  path_ = path;
  auto* screen = ScreenServices::current();
  setTexture(screen ? screen->textures->get(path) : nullptr);
}

void Sprite::setTexture(const std::shared_ptr<Texture>& texture) {
  texture_ = texture;
  // A null texture leaves the earlier rectangle and size in place; draw() then returns early.
  if (texture_) {
    rect_ = {0, 0, static_cast<float>(texture_->width), static_cast<float>(texture_->height)};
    setContentSize({rect_.w, rect_.h});
  }
}

void Sprite::setTextureRect(const TexRect& rect) {
  rect_ = rect;
  setContentSize({rect.w, rect.h});
}

void Sprite::draw(Renderer& renderer, const Affine& toWorld, float alpha) {
  if (!texture_) return;
  Size s = getContentSize();
  Quad q = quadFor(toWorld, s.width, s.height);
  if (flipX_) {
    // Corners run (0,0), (w,0), (w,h), (0,h), so these swaps exchange left and right while the
    // source rectangle stays as it is.
    std::swap(q.corners[0], q.corners[1]);
    std::swap(q.corners[2], q.corners[3]);
  }
  if (flipY_) {
    std::swap(q.corners[0], q.corners[3]);
    std::swap(q.corners[1], q.corners[2]);
  }
  Color3B c = getColor();
  // Clamped before the cast, since a float outside the byte's range has no defined conversion; 0.5
  // becomes 127.
  auto a = static_cast<unsigned char>(std::clamp(alpha * 255.0f, 0.0f, 255.0f));
  renderer.drawTexture(*texture_, rect_, q, {c.r, c.g, c.b, a});
}

}  // namespace engine
