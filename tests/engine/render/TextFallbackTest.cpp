#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Font.h"
#include "engine/render/TextRaster.h"

namespace {

struct Drawn {
  int width = 0;
  int height = 0;
  bool coloured = false;  // some pixel is neither white nor grey
};

Drawn draw(const std::string& text) {
  const engine::FontFile game = engine::resolveFont("Microsoft YaHei");
  SDL_Surface* s = engine::rasterizeText(text, {game.path, game.index, 28, {255, 255, 255}}, 0);
  Drawn d;
  if (!s) return d;
  d.width = s->w;
  d.height = s->h;
  SDL_LockSurface(s);
  for (int y = 0; y < s->h && !d.coloured; ++y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      const Uint8* p = row + 4 * x;
      if (p[3] > 128 && (p[0] != p[1] || p[1] != p[2])) d.coloured = true;
    }
  }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return d;
}

TEST(TextFallback, EmojiComeFromTheEmojiFontOnTheLineOfTheGameFont) {
  if (engine::resolveFallbackFont().path.empty()) GTEST_SKIP() << "no emoji font installed";
  const Drawn plain = draw("飞");
  const Drawn smile = draw("飞\U0001F600");
  EXPECT_TRUE(smile.coloured) << "drawn in colour, not as an empty box";
  EXPECT_FALSE(plain.coloured);
  EXPECT_EQ(smile.height, plain.height);
  EXPECT_GT(smile.width, plain.width);
  // A family of three people joined by zero-width joiners is one picture, as wide as one emoji.
  const Drawn family = draw("飞\U0001F468\u200D\U0001F469\u200D\U0001F467");
  EXPECT_NEAR(family.width - plain.width, smile.width - plain.width, (smile.width - plain.width) / 3);
}

TEST(TextFallback, ACharacterNoFontHasShowsAStandIn) {
  // A private-use character: no font draws it, so the replacement sign (or "?") stands in.
  const Drawn missing = draw("飞\U0010FFFD");
  const int standIn = std::max(draw("飞\uFFFD").width, draw("飞?").width);
  EXPECT_GT(missing.width, draw("飞").width);
  EXPECT_LE(missing.width, standIn);
  EXPECT_FALSE(missing.coloured);
}

}  // namespace
