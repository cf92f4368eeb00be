#pragma once
#include <string>

#include "engine/render/Renderer.h"

struct SDL_Surface;

namespace engine {

// Text to an RGBA surface with SDL_ttf (caller frees it); nullptr for empty text or no font.
SDL_Surface* rasterizeText(const std::string& utf8, const TextStyle& style, int wrapWidth);
// Closes every font text was drawn with (the director does so when it goes); later text opens
// them again.
void closeFonts();

}  // namespace engine
