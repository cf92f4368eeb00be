/*
 * Builds the reward notice in one pass: create() stores the item and its count, then build() adds
 * the dimming overlay, the reward panel and the buttons. Nothing is refreshed later, so the fields
 * must be set before build() runs.
 */
#include "app/views/shop/shopBuySuccessDialog.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/core/ExtraConfig.h"
#include "app/views/common/DimOverlay.h"
#include "app/views/common/RewardParts.h"
#include "app/views/common/TapGuard.h"
#include "engine/ui/Scale9Sprite.h"

std::shared_ptr<shopBuySuccessDialog> shopBuySuccessDialog::create(int itemId, long long count) {
  auto dialog = std::make_shared<shopBuySuccessDialog>();
  dialog->shopId = itemId;
  dialog->itemId = itemId;
  dialog->itemNum = count;
  dialog->build();
  return dialog;
}

void shopBuySuccessDialog::build() {
  addChild(createDimOverlay());
  // The item's own picture: the star for item 1001.
  backGround = addStarRewardPanel(*this, "Shop/" + extraConfig->ItemConfig().get(itemId).res + ".png", itemNum);
  const nlohmann::json close = {{"className", "shopBuySuccessDialog"}, {"action", "close"}, {"itemId", itemId}};
  // The buttons are placed on the panel, so backGround must already be set.
  const RewardButtons buttons = addRewardButtons(*backGround, close);
  closeButton_ = buttons.close;
  okButton_ = buttons.ok;
  ignoreTapsAtFirst(*this, kRewardTapGuardSeconds);
}
