#include <filesystem>

#include "engine/render/Font.h"

namespace engine {

// The page has no font folder to search: the bundle carries one face that draws the game's
// Chinese and Latin text, whatever family the game names, and a cut of the emoji face.
FontFile resolveFont(const std::string&) { return {"/fonts/ui.ttf", 0}; }

FontFile resolveFallbackFont() {
  static const FontFile emoji =
      std::filesystem::exists("/fonts/emoji.ttf") ? FontFile{"/fonts/emoji.ttf", 0} : FontFile{};
  return emoji;
}

}  // namespace engine
