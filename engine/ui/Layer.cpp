/*
 * Gives layers the size of the visible screen, and fills the coloured kind with a single quad. The
 * colour lives in the node's own colour and opacity, so later changes to those show at the next
 * draw.
 */
#include "engine/ui/Layer.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/render/ScreenServices.h"
#include "engine/ui/Sprite.h"

namespace engine {

std::shared_ptr<Layer> Layer::create() { return std::make_shared<Layer>(); }

Layer::Layer() {
  auto* screen = ScreenServices::current();
  // Without a current screen the design size stands in.
  setContentSize(screen ? screen->visibleSize : Size{ScreenServices::kDesignWidth, ScreenServices::kDesignHeight});
}

std::shared_ptr<LayerColor> LayerColor::create(Color4B color) {
  auto l = std::make_shared<LayerColor>();
  l->setColor({color.r, color.g, color.b});
  l->setOpacity(color.a);
  return l;
}

std::shared_ptr<LayerColor> LayerColor::create(Color4B color, float w, float h) {
  auto l = create(color);
  l->setContentSize({w, h});
  return l;
}

void LayerColor::draw(Renderer& renderer, const Affine& toWorld, float alpha) {
  Size s = getContentSize();
  Color3B c = getColor();
  // Uses the alpha handed down by the visit rather than the stored opacity; 0.5 becomes 127.
  auto a = static_cast<unsigned char>(std::clamp(alpha * 255.0f, 0.0f, 255.0f));
  renderer.drawSolid(quadFor(toWorld, s.width, s.height), {c.r, c.g, c.b, a});
}

}  // namespace engine
