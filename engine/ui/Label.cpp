/*
 * Turns a string into one texture that the Sprite base shows. A changed string or a newly set
 * width goes through rebuild, which also sets the content size that callers lay out by.
 */
#include "engine/ui/Label.h"

#include <cmath>

#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenServices.h"

namespace engine {

std::shared_ptr<Label> Label::createWithSystemFont(const std::string& text, const std::string& family, float size) {
  auto l = std::make_shared<Label>();
  l->family_ = family;
  l->size_ = size;
  l->text_ = text;
  l->rebuild();
  return l;
}

void Label::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  rebuild();
}

void Label::setWidth(float w) {
  wrapWidth_ = w;
  rebuild();
}

void Label::rebuild() {
  auto* screen = ScreenServices::current();
  if (!screen) return;
  FontFile f = resolveFont(family_);
  // Rendered in white so that the node colour can tint it without a new texture.
  TextStyle style{f.path, f.index, static_cast<int>(std::lround(size_)), {255, 255, 255}};
  auto tex = screen->renderer->renderText(text_, style, static_cast<int>(wrapWidth_));
  if (tex) {
    setTexture(tex);
  } else {
    // With no texture the width is 0, but non-empty text keeps the font size as its height.
    texture_.reset();
    setContentSize({0, text_.empty() ? 0 : size_});
  }
}

}  // namespace engine
