/*
 * Makes a target texture with a child sprite to show it, and redraws the texture when render is
 * called; without ScreenServices at creation there is no texture and render does nothing.
 */
#include "engine/ui/RenderTexture.h"

#include "engine/render/Renderer.h"
#include "engine/render/ScreenServices.h"
#include "engine/ui/Sprite.h"

namespace engine {

std::shared_ptr<RenderTexture> RenderTexture::create(int width, int height) {
  auto rt = std::make_shared<RenderTexture>();
  rt->setContentSize({static_cast<float>(width), static_cast<float>(height)});
  rt->sprite_ = Sprite::create();
  if (auto* screen = ScreenServices::current()) {
    rt->texture_ = screen->renderer->createTarget(width, height);
    rt->sprite_->setTexture(rt->texture_);
  }
  rt->sprite_->setFlippedY(true);
  rt->sprite_->setAnchorPoint({0, 0});
  rt->addChild(rt->sprite_);
  return rt;
}

void RenderTexture::render(Node& source, Color4B clear) {
  auto* screen = ScreenServices::current();
  if (!screen || !texture_) return;
  auto& r = *screen->renderer;
  r.beginTarget(texture_, clear);
  // The identity transform and full alpha leave the source's parents out of the picture.
  source.visit(r, Affine{}, 1.0f);
  r.endTarget();
}

}  // namespace engine
