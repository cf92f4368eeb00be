/*
 * Every picture call returns a plain Texture that carries a size and a path but no pixels. Files
 * and text are decoded or rasterized just as far as it takes to learn their size, and the surface
 * is freed at once.
 */
#include "engine/render/HeadlessRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/render/PngFile.h"
#include "engine/render/TextRaster.h"

namespace engine {
namespace {
std::shared_ptr<Texture> sized(int w, int h, const std::string& path) {
  auto t = std::make_shared<Texture>();
  t->width = w;
  t->height = h;
  t->path = path;
  return t;
}

}  // namespace

std::shared_ptr<Texture> HeadlessRenderer::loadTexture(const std::string& fullPath) {
  if (auto size = pngSize(fullPath)) return sized(size->width, size->height, fullPath);
  // Other formats are rare enough to decode.
  SDL_Surface* s = IMG_Load(fullPath.c_str());
  if (!s) return nullptr;
  auto t = sized(s->w, s->h, fullPath);
  SDL_FreeSurface(s);
  return t;
}

std::shared_ptr<Texture> HeadlessRenderer::textureFromPixels(const std::string& path, int w, int h,
                                                             const unsigned char*) {
  return sized(w, h, path);
}

std::shared_ptr<Texture> HeadlessRenderer::placeholderTexture() {
  if (!placeholder_) {
    // Same 64 by 64 as SdlRenderer's checks, made once and shared, so a missing picture takes
    // equal room in both.
    placeholder_ = sized(64, 64, "");
    placeholder_->placeholder = true;
  }
  return placeholder_;
}

std::shared_ptr<Texture> HeadlessRenderer::renderText(const std::string& utf8, const TextStyle& style, int wrapWidth) {
  // Uses SdlRenderer's rasterizer, so wrapping and fallback glyphs measure the same; empty text or
  // no font gives nullptr.
  SDL_Surface* s = rasterizeText(utf8, style, wrapWidth);
  if (!s) return nullptr;
  auto t = sized(s->w, s->h, "");
  SDL_FreeSurface(s);
  return t;
}

std::shared_ptr<Texture> HeadlessRenderer::createTarget(int w, int h) { return sized(w, h, ""); }

}  // namespace engine
