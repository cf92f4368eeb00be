/*
 * Shows the plane behind a shop entry with its figures, a close button and, if asked for, a buy
 * button. create() stores the shop id and the showBuy flag before build() runs, because build()
 * and addButtons() read them. The buttons only report a click with the shop id; no purchase is
 * made here.
 */
#include "app/views/shop/shopBuyConfigDialig.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/core/AppRes.h"
#include "app/core/ExtraConfig.h"
#include "app/views/common/DialogParts.h"
#include "app/views/common/DimOverlay.h"
#include "app/views/common/RewardParts.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Sprite.h"

namespace {
// The panel's layout in its own units: the title's bottom, the plane's centre, where its figures
// go, and the buy button's bottom.
constexpr float kTitleBottom = 578;
constexpr float kPlaneCentreY = 432;
constexpr PlaneFigurePlaces kFigures{{38, 114}, {280, 172}};
constexpr float kBuyBottom = 28;
}  // namespace

std::shared_ptr<shopBuyConfigDialig> shopBuyConfigDialig::create(int shopId, bool showBuy) {
  auto dialog = std::make_shared<shopBuyConfigDialig>();
  dialog->shopId = shopId;
  dialog->showBuy = showBuy;
  dialog->build();
  return dialog;
}

void shopBuyConfigDialig::build() {
  addChild(createDimOverlay());
  const engine::Size screen = getContentSize();
  backGround = engine::Sprite::create("Property/bg_property.png");
  backGround->setPosition(screen.width / 2, screen.height / 2);
  addChild(backGround);
  const float middle = backGround->getContentSize().width / 2;
  placeOnPanel(*backGround, engine::Sprite::create("Property/title_property.png"), kAnchorBottomCentre,
               {middle, kTitleBottom});

  // Two lookups lead to the picture: the shop row names the item, and the item's row names the
  // picture. The figures are looked up by item id, not by shop id.
  const int itemId = extraConfig->ShopConfig().get(shopId).item_id;
  auto plane = engine::Sprite::create("Shop/" + extraConfig->ItemConfig().get(itemId).res + ".png");
  plane->setScale(kPlaneScale);
  placeOnPanel(*backGround, plane, kAnchorCentre, {middle, kPlaneCentreY});
  addPlaneFigures(*backGround, itemId, kFigures);
  addButtons();
}

void shopBuyConfigDialig::addButtons() {
  const nlohmann::json close = {{"className", "shopBuyConfigDialig"}, {"action", "close"}, {"shopid", shopId}};
  closeButton_ = addDialogCloseButton(*backGround, close);
  // Without the flag, buyButton_ is not assigned, so code that uses it must allow for a dialog
  // that has no buy button.
  if (!showBuy) return;
  const nlohmann::json buy = {{"className", "shopBuyConfigDialig"}, {"action", "buy"}, {"shopid", shopId}};
  // Passes the same BUTTON_CLOSE value that other dialogs use for closing; the "action" field is
  // what marks this click as a buy.
  buyButton_ = addDialogButton(*backGround, "Shop/btn_buy.png", AppRes::BUTTON_CLOSE, buy);
  buyButton_->setAnchorPoint(kAnchorBottomCentre);
  // The bottom-centre anchor makes 28 the height of the button's lower edge, not of its centre.
  buyButton_->setPosition(backGround->getContentSize().width / 2, kBuyBottom);
}
