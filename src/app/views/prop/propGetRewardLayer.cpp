/*
 * Shows one received item on a dimmed screen, with a close and an OK button. create() stores the
 * item and count before build(), which picks the panel by item id: the star item gets the shared
 * star panel with its count, and any other id is drawn as a plane. Both ways must set backGround,
 * since the buttons are then added to it.
 */
#include "app/views/prop/propGetRewardLayer.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/core/ExtraConfig.h"
#include "app/views/common/DialogParts.h"
#include "app/views/common/DimOverlay.h"
#include "app/views/common/RewardParts.h"
#include "app/views/common/TapGuard.h"
#include "config/Item.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Sprite.h"

namespace {
// The plane panel's layout in its own units: the title's bottom, the plane's centre, and where its
// figures go.
constexpr float kTitleBottom = 586;
constexpr float kPlaneCentreY = 425;
constexpr PlaneFigurePlaces kFigures{{40, 114}, {283, 172}};
}  // namespace

std::shared_ptr<propGetRewardLayer> propGetRewardLayer::create(int itemId, long long count) {
  auto layer = std::make_shared<propGetRewardLayer>();
  layer->itemId = itemId;
  layer->itemNum = count;
  layer->build();
  return layer;
}

void propGetRewardLayer::build() {
  addChild(createDimOverlay());
  if (itemId == kStarItemId)
    backGround = addStarRewardPanel(*this, "Shop/icon_star.png", itemNum);
  else
    addPlanePanel();
  // One payload serves both buttons, so a listener can't tell close from OK.
  const RewardButtons buttons =
      addRewardButtons(*backGround, {{"className", "propGetRewardLayer"}, {"action", "close"}});
  closeButton_ = buttons.close;
  okButton_ = buttons.ok;
  ignoreTapsAtFirst(*this, kRewardTapGuardSeconds);
}

void propGetRewardLayer::addPlanePanel() {
  const engine::Size screen = getContentSize();
  backGround = engine::Sprite::create("Getprops/bg_get.png");
  backGround->setPosition(screen.width / 2, screen.height / 2);
  addChild(backGround);
  const float middle = backGround->getContentSize().width / 2;
  placeOnPanel(*backGround, engine::Sprite::create("Getprops/title_get.png"), kAnchorBottomCentre,
               {middle + kReceivedTitleNudge, kTitleBottom});
  // The picture's name comes from the item's row in the table, so an id that reaches this branch
  // needs a row there. itemNum is not drawn here.
  auto plane = engine::Sprite::create("Shop/" + extraConfig->ItemConfig().get(itemId).res + ".png");
  plane->setScale(kPlaneScale);
  placeOnPanel(*backGround, plane, kAnchorCentre, {middle, kPlaneCentreY});
  addPlaneFigures(*backGround, itemId, kFigures);
}
