#pragma once
#include <nlohmann/json.hpp>

namespace engine {
class Node;
}

// The node tree as JSON: class, name, tag, position, size, rotation, scale, visible, opacity,
// picture path, label text, children.
nlohmann::json dumpNodeTree(const engine::Node& node);
