#pragma once
#include <string>

namespace engine {

// Resolves a font family name (such as the game's "Microsoft YaHei") to an installed file
// that can draw Chinese text. Falls back through fontconfig to any CJK face.
struct FontFile {
  std::string path;
  int index = 0;
};
FontFile resolveFont(const std::string& family);

// Where characters the game's font lacks (emoji) are drawn from: the emoji font shipped with
// the pictures ("Fonts/NotoColorEmoji.ttf" in the resource folder), else an installed one;
// an empty path when there is none.
FontFile resolveFallbackFont();
inline constexpr const char* kShippedFallbackFont = "Fonts/NotoColorEmoji.ttf";

}  // namespace engine
