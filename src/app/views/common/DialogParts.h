#pragma once
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/Geometry.h"

namespace engine {
class MenuItemSprite;
class Node;
}  // namespace engine

// Anchors the dialogs' tables use.
inline constexpr engine::Vec2 kAnchorBottomLeft{0, 0};
inline constexpr engine::Vec2 kAnchorBottomCentre{0.5f, 0};
inline constexpr engine::Vec2 kAnchorCentre{0.5f, 0.5f};

// The close picture at a panel's corner is shown a little smaller than drawn.
inline constexpr float kCloseButtonScale = 0.9f;

// What every dialog button does when tapped: its click sound first (none when `sound` is null),
// then VIEW_BUTTON_CLICK with the button's record (className, action and any extra fields).
void sendButtonClick(const char* sound, const nlohmann::json& payload);

// Adds `node` to a dialog's panel with the given anchor, at a place in the panel's own frame.
void placeOnPanel(engine::Node& panel, const std::shared_ptr<engine::Node>& node, engine::Vec2 anchor, engine::Vec2 at);

// A grey-press button added to `parent`: a tap sends the click of `sound` and `payload`, for the
// dialog's mediator to decide.
std::shared_ptr<engine::MenuItemSprite> addDialogButton(engine::Node& parent, const std::string& picture,
                                                        const char* sound, const nlohmann::json& payload);

// The close button every dialog has near its panel's top-right corner.
std::shared_ptr<engine::MenuItemSprite> addDialogCloseButton(engine::Node& panel, const nlohmann::json& payload);
