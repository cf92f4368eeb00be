#include "engine/render/TextRaster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <mutex>
#include <tuple>

namespace engine {
namespace {

// Fonts by file, face and size, opened on first use and kept until closeFonts.
struct OpenFonts {
  std::mutex mutex;
  std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts;
  static OpenFonts& get() {
    static OpenFonts f;
    return f;
  }
};

// Called with the lock held.
TTF_Font* openFont(OpenFonts& open, const TextStyle& style) {
  if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
  auto key = std::make_tuple(style.fontFile, style.fontIndex, style.size);
  if (auto it = open.fonts.find(key); it != open.fonts.end()) return it->second;
  TTF_Font* f = TTF_OpenFontIndex(style.fontFile.c_str(), style.size, style.fontIndex);
  open.fonts[key] = f;
  return f;
}

}  // namespace

void closeFonts() {
  OpenFonts& open = OpenFonts::get();
  std::lock_guard lock(open.mutex);
  for (auto& [_, font] : open.fonts)
    if (font) TTF_CloseFont(font);
  open.fonts.clear();
  if (TTF_WasInit()) TTF_Quit();
}

SDL_Surface* rasterizeText(const std::string& utf8, const TextStyle& style, int wrapWidth) {
  if (utf8.empty() || style.fontFile.empty()) return nullptr;
  OpenFonts& open = OpenFonts::get();
  // Held while drawing too, so that closing the fonts cannot pull one away mid-text.
  std::lock_guard lock(open.mutex);
  TTF_Font* font = openFont(open, style);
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
