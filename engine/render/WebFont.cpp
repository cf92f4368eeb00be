#include "engine/render/Font.h"

namespace engine {

// The page has no font folder to search: the bundle carries one face that draws the game's
// Chinese and Latin text, whatever family the game names.
FontFile resolveFont(const std::string&) { return {"/fonts/ui.ttf", 0}; }

}  // namespace engine
