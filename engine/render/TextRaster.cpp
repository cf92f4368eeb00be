#include "engine/render/TextRaster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <mutex>
#include <tuple>

namespace engine {
namespace {

TTF_Font* openFont(const TextStyle& style) {
  static std::mutex mutex;
  static std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts;
  std::lock_guard lock(mutex);
  if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
  auto key = std::make_tuple(style.fontFile, style.fontIndex, style.size);
  if (auto it = fonts.find(key); it != fonts.end()) return it->second;
  TTF_Font* f = TTF_OpenFontIndex(style.fontFile.c_str(), style.size, style.fontIndex);
  fonts[key] = f;
  return f;
}

}  // namespace

SDL_Surface* rasterizeText(const std::string& utf8, const TextStyle& style, int wrapWidth) {
  if (utf8.empty() || style.fontFile.empty()) return nullptr;
  TTF_Font* font = openFont(style);
  if (!font) return nullptr;
  SDL_Color c{style.color.r, style.color.g, style.color.b, 255};
  SDL_Surface* s = wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), c, wrapWidth)
                                 : TTF_RenderUTF8_Blended(font, utf8.c_str(), c);
  if (!s) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  return rgba;
}

}  // namespace engine
