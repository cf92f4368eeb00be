#pragma once

namespace engine {
class Node;
}

// Shrinks a number or a text (never grows it past its scale) so that it spans at most `width`
// units of its parent, around its anchor point: whatever value the server sends then stays
// inside its fixed frame, and a value that fits keeps its size.
void fitWidth(engine::Node& node, float width);
