/*
 * Puts together the pieces reward dialogs share: a star panel centred on a layer, a close and an
 * OK button, and a plane's figures. Pictures and numbers go through placeOnPanel in the panel's
 * own coordinates, mostly at fixed places that suit the panel picture. The title and the OK button
 * are instead centred from the panel's measured width. The buttons report taps as events and close
 * nothing themselves.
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
// Negative, so neighbouring digit pictures overlap by 10 units.
constexpr float kFigureSpacing = -10;
// The star panel's rows, bottom-left corners in the panel's units: the title over the item's
// picture, the times sign and the count.
constexpr float kStarTitleBottom = 330;
constexpr engine::Vec2 kStarItemPlace{138, 174};
constexpr engine::Vec2 kStarTimesPlace{213, 185};
constexpr engine::Vec2 kStarCountPlace{248, 185};
constexpr float kOkBottom = 29;
// The plane figures every dialog puts in the same places.
constexpr engine::Vec2 kSpeedPlace{283, 234};
constexpr engine::Vec2 kSpeedUpPlace{376, 113};
}  // namespace

std::shared_ptr<engine::Scale9Sprite> addStarRewardPanel(engine::Node& layer, const std::string& itemPicture,
                                                         long long count) {
  // The layer's content size serves as the screen here, so the layer must have its size before
  // this call.
  const engine::Size screen = layer.getContentSize();
  auto panel = engine::Scale9Sprite::create("Getprops/bg_jinbi.png");
  panel->setPosition(screen.width / 2, screen.height / 2);
  layer.addChild(panel);
  const float middle = panel->getContentSize().width / 2;
  placeOnPanel(*panel, engine::Sprite::create("Getprops/title_get.png"), kAnchorBottomCentre,
               {middle + kReceivedTitleNudge, kStarTitleBottom});
  placeOnPanel(*panel, engine::Sprite::create(itemPicture), kAnchorBottomLeft, kStarItemPlace);
  placeOnPanel(*panel, engine::Sprite::create("Shop/x.png"), kAnchorBottomLeft, kStarTimesPlace);
  // NumGroup takes a double, which holds whole counts exactly up to 2^53.
  placeOnPanel(*panel, NumGroup::create(static_cast<double>(count), "Shop/num1/"), kAnchorBottomLeft, kStarCountPlace);
  return panel;
}

RewardButtons addRewardButtons(engine::Node& panel, const nlohmann::json& closePayload) {
  RewardButtons buttons;
  buttons.close = addDialogCloseButton(panel, closePayload);
  // Both buttons carry the same payload, so a listener cannot tell them apart.
  buttons.ok = addDialogButton(panel, "Getprops/btn_ok.png", AppRes::BUTTON_CLOSE, closePayload);
  // Anchored at the bottom edge, so kOkBottom is the height of the button's lower edge above the
  // panel's.
  buttons.ok->setAnchorPoint(kAnchorBottomCentre);
  buttons.ok->setPosition(panel.getContentSize().width / 2, kOkBottom);
  return buttons;
}

void addPlaneFigures(engine::Node& panel, int itemId, PlaneFigurePlaces places) {
  const auto& item = extraConfig->ItemConfig().get(itemId);
  placeOnPanel(panel, engine::Sprite::create("Property/font_1.png"), kAnchorBottomLeft, places.captions);
  placeOnPanel(panel, NumGroup::create(item.speed, "Property/1/", kFigureSpacing), kAnchorBottomLeft, kSpeedPlace);
  // The turn keeps one decimal, cut and not rounded, so 1.25 shows as 1.2; the other two figures
  // lose any fraction.
  placeOnPanel(panel, NumDecimalGroup::create("", item.turn, 1, "Property/2/", kFigureSpacing), kAnchorBottomLeft,
               places.turn);
  placeOnPanel(panel, NumGroup::create(item.show_speed_up, "Property/3/", kFigureSpacing), kAnchorBottomLeft,
               kSpeedUpPlace);
}
