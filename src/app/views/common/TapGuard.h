#pragma once
#include <memory>

namespace engine {
class Node;
}

// A screen-sized node that swallows every touch that reaches it, so nothing beneath reacts.
std::shared_ptr<engine::Node> createTapGuard();

// Swallows every touch on `layer` for its first `seconds`: a tap meant for what stood there a
// moment ago (the second tap of a double tap on buy) cannot close a dialog before it is seen.
void ignoreTapsAtFirst(engine::Node& layer, float seconds);

// How long a reward dialog ignores taps after it opens.
inline constexpr float kRewardTapGuardSeconds = 0.4f;
