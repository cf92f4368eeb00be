/*
 * Stores a window placement as a JSON object and reads it back only when all five values have the
 * right type, so a damaged file never gives a half-filled placement.
 */
#include "WindowMemory.h"

#include <nlohmann/json.hpp>

#include "engine/platform/FileUtils.h"

namespace windowMemory {
using nlohmann::json;

std::optional<engine::WindowPlacement> load(const std::string& file) {
  auto text = engine::FileUtils::readFile(file);
  if (!text) return std::nullopt;
  // The false turns exceptions off: bad text gives a discarded value, which fails the object test
  // below.
  const json j = json::parse(*text, nullptr, false);
  if (!j.is_object()) return std::nullopt;
  auto whole = [&](const char* key) { return j.contains(key) && j[key].is_number_integer(); };
  if (!whole("x") || !whole("y") || !whole("width") || !whole("height") || !j.value("fullscreen", json()).is_boolean())
    return std::nullopt;
  engine::WindowPlacement p;
  p.x = j["x"].get<int>();
  p.y = j["y"].get<int>();
  p.width = j["width"].get<int>();
  p.height = j["height"].get<int>();
  p.fullscreen = j["fullscreen"].get<bool>();
  return p;
}

bool save(const std::string& file, const engine::WindowPlacement& p) {
  const json j = {{"x", p.x}, {"y", p.y}, {"width", p.width}, {"height", p.height}, {"fullscreen", p.fullscreen}};
  return engine::FileUtils::writeFileAtomically(file, j.dump(2) + "\n");
}
}  // namespace windowMemory
