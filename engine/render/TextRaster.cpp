#include "engine/render/TextRaster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <mutex>
#include <tuple>
#include <vector>

#include "engine/core/Characters.h"
#include "engine/render/Font.h"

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
TTF_Font* openFont(OpenFonts& open, const std::string& file, int index, int size) {
  if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
  auto key = std::make_tuple(file, index, size);
  if (auto it = open.fonts.find(key); it != open.fonts.end()) return it->second;
  TTF_Font* f = TTF_OpenFontIndex(file.c_str(), size, index);
  open.fonts[key] = f;
  return f;
}

// Where a run of text is drawn from.
enum class Source { Game, Fallback };
struct Run {
  Source source;
  std::string text;
};

// Joiners and variation selectors draw nothing themselves: a font need not have them.
bool drawsNothing(char32_t c) { return c == 0x200D || c == 0xFE0E || c == 0xFE0F; }

bool provides(TTF_Font* font, const std::string& character) {
  if (!font) return false;
  for (const char32_t c : codePoints(character))
    if (c == kBrokenCodePoint || (!drawsNothing(c) && !TTF_GlyphIsProvided32(font, static_cast<Uint32>(c))))
      return false;
  return true;
}

// Splits the text by character into runs of the game's font and of the fallback font; a
// character neither has becomes the replacement sign (or "?"), so it shows instead of an
// empty box.
std::vector<Run> splitByFont(TTF_Font* game, TTF_Font* fallback, const std::string& utf8) {
  const std::string standIn = TTF_GlyphIsProvided32(game, 0xFFFD) ? "\xEF\xBF\xBD" : "?";
  std::vector<Run> runs;
  const auto at = characterBoundaries(utf8);
  for (std::size_t k = 0; k + 1 < at.size(); ++k) {
    std::string character = utf8.substr(at[k], at[k + 1] - at[k]);
    Source source = Source::Game;
    if (!provides(game, character)) {
      if (provides(fallback, character))
        source = Source::Fallback;
      else
        character = standIn;
    }
    if (runs.empty() || runs.back().source != source) runs.push_back({source, ""});
    runs.back().text += character;
  }
  return runs;
}

SDL_Surface* toRgba(SDL_Surface* s) {
  if (!s) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  return rgba;
}

// One line of runs side by side, the fallback's (emoji, drawn at their one bitmap size)
// scaled to the game font's line height.
SDL_Surface* composeLine(TTF_Font* game, TTF_Font* fallback, const std::vector<Run>& runs, SDL_Color color) {
  const int height = TTF_FontHeight(game);
  std::vector<std::pair<SDL_Surface*, int>> pieces;  // surface and drawn width
  int width = 0;
  for (const auto& run : runs) {
    SDL_Surface* s =
        toRgba(TTF_RenderUTF8_Blended(run.source == Source::Game ? game : fallback, run.text.c_str(), color));
    if (!s || s->h <= 0) {
      SDL_FreeSurface(s);
      continue;
    }
    const int drawn = run.source == Source::Game ? s->w : s->w * height / s->h;
    pieces.emplace_back(s, drawn);
    width += drawn;
  }
  SDL_Surface* line =
      width > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32) : nullptr;
  int x = 0;
  for (auto& [s, drawn] : pieces) {
    if (line) {
      SDL_Rect to{x, 0, drawn, s->w == drawn ? s->h : height};
      if (s->w == drawn) {
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(s, nullptr, line, &to);
      } else {
        SDL_SoftStretchLinear(s, nullptr, line, &to);
      }
    }
    x += drawn;
    SDL_FreeSurface(s);
  }
  return line;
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
  TTF_Font* font = openFont(open, style.fontFile, style.fontIndex, style.size);
  if (!font) return nullptr;
  const FontFile fallbackFile = resolveFallbackFont();
  // A bitmap emoji font has one size, which SDL_ttf picks by index 0.
  TTF_Font* fallback = fallbackFile.path.empty() ? nullptr : openFont(open, fallbackFile.path, fallbackFile.index, 0);
  SDL_Color c{style.color.r, style.color.g, style.color.b, 255};
  const auto runs = splitByFont(font, fallback, utf8);
  const bool onlyGameFont = runs.size() == 1 && runs[0].source == Source::Game;
  if (!onlyGameFont && wrapWidth <= 0) return composeLine(font, fallback, runs, c);
  // Wrapped text keeps to the game's font: what it lacks shows as the stand-in.
  std::string text;
  for (const auto& run : runs)
    text += run.source == Source::Game ? run.text : std::string(characterCount(run.text), '?');
  return toRgba(wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), c, wrapWidth)
                              : TTF_RenderUTF8_Blended(font, text.c_str(), c));
}

}  // namespace engine
