/*
 * Asks SDL whether a key name is known and which languages the player prefers.
 */
#include "engine/platform/KeyNames.h"

#include <SDL.h>

#include <cctype>

namespace engine {

bool isKeyName(const std::string& name) { return !name.empty() && SDL_GetKeyFromName(name.c_str()) != SDLK_UNKNOWN; }

std::vector<std::string> preferredLanguages() {
  std::vector<std::string> languages;
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return languages;
  for (SDL_Locale* l = locales; l->language; ++l) {
    // The country is dropped and duplicates stay: en_US then en_GB gives "en" twice.
    std::string code = l->language;
    for (auto& ch : code) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    languages.push_back(code);
  }
  SDL_free(locales);
  return languages;
}

}  // namespace engine
