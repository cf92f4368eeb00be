#pragma once
#include <nlohmann/json_fwd.hpp>

// What every dialog button does when tapped: its click sound first, then VIEW_BUTTON_CLICK
// with the button's record (className, action and any extra fields).
void sendButtonClick(const char* sound, const nlohmann::json& payload);
