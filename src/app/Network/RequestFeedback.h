#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

// What the player sees of requests: the request lock while one is out, and tips.
namespace requestFeedback {

void showLock();
void hideLock();
// A transient tip in the tip band.
void showTip(const std::string& text);
// The errorCode table's message for the code of a refused answer, as a tip; a code the table
// lacks (or a missing or unreadable one) is logged and shows nothing.
void showErrorTip(const nlohmann::json& code);
// Says that the server cannot be reached; one such tip at a time.
void showUnreachableTip();

}  // namespace requestFeedback
