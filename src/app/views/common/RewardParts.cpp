/*
 * Assembles the pieces reward dialogs have in common: a panel with an item picture and its count,
 * the ok and close buttons, and a row of figures for a plane. The parts are children of the panel
 * and placed in its frame through placeOnPanel(), so they move with it. Positions are fixed
 * numbers fitted to the pictures, so changing a picture can mean changing them.
 */
#include "app/views/common/RewardParts.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/core/AppRes.h"
#include "app/core/ExtraConfig.h"
#include "app/views/common/DialogParts.h"
#include "app/views/common/NumDecimalGroup.h"
#include "app/views/common/NumGroup.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Sprite.h"

namespace {
// Negative, so neighbouring digits overlap: a 30-wide digit moves the next one on by only 20.
constexpr float kFigureSpacing = -10;
}

std::shared_ptr<engine::Scale9Sprite> addStarRewardPanel(engine::Node& layer, const std::string& itemPicture,
                                                         long long count) {
  const engine::Size screen = layer.getContentSize();
  auto panel = engine::Scale9Sprite::create("Getprops/bg_jinbi.png");
  panel->setPosition(screen.width / 2, screen.height / 2);
  layer.addChild(panel);
  const float middle = panel->getContentSize().width / 2;
  placeOnPanel(*panel, engine::Sprite::create("Getprops/title_get.png"), kAnchorBottomCentre, {middle - 6, 330});
  placeOnPanel(*panel, engine::Sprite::create(itemPicture), kAnchorBottomLeft, {138, 174});
  placeOnPanel(*panel, engine::Sprite::create("Shop/x.png"), kAnchorBottomLeft, {213, 185});
  // NumGroup takes a double, which holds whole counts exactly up to 2^53. The number starts at a
  // fixed x and grows to the right, away from the "x" picture.
  placeOnPanel(*panel, NumGroup::create(static_cast<double>(count), "Shop/num1/"), kAnchorBottomLeft, {248, 185});
  return panel;
}

RewardButtons addRewardButtons(engine::Node& panel, const nlohmann::json& closePayload) {
  RewardButtons buttons;
  buttons.close = addDialogCloseButton(panel, closePayload);
  // Both buttons send the same payload, so the listener cannot tell ok from close; only picture,
  // sound and place differ.
  buttons.ok = addDialogButton(panel, "Getprops/btn_ok.png", AppRes::BUTTON_CLOSE, closePayload);
  buttons.ok->setAnchorPoint(kAnchorBottomCentre);
  buttons.ok->setPosition(panel.getContentSize().width / 2, 29);
  return buttons;
}

// extraConfig must be loaded before this call, since it is used without a check. The captions and
// the turn figure take their places from the caller, while the other two figures are fixed.
void addPlaneFigures(engine::Node& panel, int itemId, PlaneFigurePlaces places) {
  const auto& item = extraConfig->ItemConfig().get(itemId);
  placeOnPanel(panel, engine::Sprite::create("Property/font_1.png"), kAnchorBottomLeft, places.captions);
  placeOnPanel(panel, NumGroup::create(item.speed, "Property/1/", kFigureSpacing), kAnchorBottomLeft, {283, 234});
  // Only turn is drawn with a decimal; speed and show_speed_up pass through NumGroup, which cuts
  // off a fraction.
  placeOnPanel(panel, NumDecimalGroup::create("", item.turn, 1, "Property/2/", kFigureSpacing), kAnchorBottomLeft,
               places.turn);
  placeOnPanel(panel, NumGroup::create(item.show_speed_up, "Property/3/", kFigureSpacing), kAnchorBottomLeft,
               {376, 113});
}
