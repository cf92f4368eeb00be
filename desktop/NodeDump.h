#pragma once
#include <nlohmann/json.hpp>

namespace engine {
class Node;
}

// The node tree as JSON: class, name, tag, position, size, rotation, scale, world bounding box
// ("bounds": x, y, width, height in design units), visible, opacity, "enabled" for menu items,
// picture path, label text, children.
nlohmann::json dumpNodeTree(const engine::Node& node);
