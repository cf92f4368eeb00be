#pragma once
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/Geometry.h"

namespace engine {
class MenuItemSprite;
class Node;
class Scale9Sprite;
}  // namespace engine

// The reward look the shop's reward notice and the reward layer share.

// The "received" title's lettering sits right of its picture's middle: moved this far across, it
// looks centred on its panel.
inline constexpr float kReceivedTitleNudge = -6;

// Centres the star panel on `layer`: the title, the item's picture, a times sign and the count.
std::shared_ptr<engine::Scale9Sprite> addStarRewardPanel(engine::Node& layer, const std::string& itemPicture,
                                                         long long count);

// The close button at the top-right corner and the OK button at the bottom, both reporting
// `closePayload`.
struct RewardButtons {
  std::shared_ptr<engine::MenuItemSprite> close;
  std::shared_ptr<engine::MenuItemSprite> ok;
};
RewardButtons addRewardButtons(engine::Node& panel, const nlohmann::json& closePayload);

// A plane's captions, speed, turn and speed-up figures from its Item row. The dialogs that show
// them place the captions and the turn a few units apart.
struct PlaneFigurePlaces {
  engine::Vec2 captions;
  engine::Vec2 turn;
};
void addPlaneFigures(engine::Node& panel, int itemId, PlaneFigurePlaces places);
