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

}  // namespace engine
