#pragma once
#include <optional>
#include <string>

#include "engine/app/Window.h"

// The window's place, size and fullscreen state kept between launches, in a small JSON file of
// the data folder. A file that is missing or unreadable is as good as none.
namespace windowMemory {
std::optional<engine::WindowPlacement> load(const std::string& file);
bool save(const std::string& file, const engine::WindowPlacement& placement);
}  // namespace windowMemory
