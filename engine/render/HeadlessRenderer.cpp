#include "engine/render/HeadlessRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <utility>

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

// A PNG's size from its header (the signature, then the IHDR chunk), without decoding it.
std::optional<std::pair<int, int>> pngSize(const std::string& fullPath) {
  std::array<unsigned char, 24> head{};
  std::ifstream in(fullPath, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
  static const unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (std::memcmp(head.data(), kSignature, 8) != 0 || std::memcmp(head.data() + 12, "IHDR", 4) != 0)
    return std::nullopt;
  auto be32 = [&](int at) {
    return std::uint32_t{head[at]} << 24 | std::uint32_t{head[at + 1]} << 16 | std::uint32_t{head[at + 2]} << 8 |
           std::uint32_t{head[at + 3]};
  };
  const std::uint32_t w = be32(16), h = be32(20);
  // The format allows up to 2^31 - 1; zero is not a picture.
  if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return std::nullopt;
  return std::pair{static_cast<int>(w), static_cast<int>(h)};
}
}  // namespace

std::shared_ptr<Texture> HeadlessRenderer::loadTexture(const std::string& fullPath) {
  if (auto size = pngSize(fullPath)) return sized(size->first, size->second, fullPath);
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
    placeholder_ = sized(64, 64, "");
    placeholder_->placeholder = true;
  }
  return placeholder_;
}

std::shared_ptr<Texture> HeadlessRenderer::renderText(const std::string& utf8, const TextStyle& style,
                                                      int wrapWidth) {
  SDL_Surface* s = rasterizeText(utf8, style, wrapWidth);
  if (!s) return nullptr;
  auto t = sized(s->w, s->h, "");
  SDL_FreeSurface(s);
  return t;
}

std::shared_ptr<Texture> HeadlessRenderer::createTarget(int w, int h) { return sized(w, h, ""); }

}  // namespace engine
