#pragma once
#include <memory>

namespace engine {
class LayerColor;
}

// The dark cover under a modal screen. It claims and swallows every touch, so nothing below it
// can be tapped while the screen is up.
std::shared_ptr<engine::LayerColor> createDimOverlay();
