#pragma once
#include <string>

namespace engine {

class Node;

// The node drawn last (so on top) among those under `root` that show `picture` and can be seen:
// visible up to the root and not fully transparent. Null when no such node exists.
Node* findFrontmostShowing(Node& root, const std::string& picture);

}  // namespace engine
