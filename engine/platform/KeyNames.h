#pragma once
#include <string>
#include <vector>

namespace engine {

// True when the window system knows a key by this name, in any case ("Left", "a", "Escape").
bool isKeyName(const std::string& name);

// The player's preferred languages, most preferred first, as lower-case ISO 639 codes ("en",
// "zh"); empty when the system does not say.
std::vector<std::string> preferredLanguages();

}  // namespace engine
