#include "app/views/shop/shopBuySuccessDialog.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/views/common/DimOverlay.h"
#include "app/core/AppRes.h"
#include "app/core/ExtraConfig.h"
#include "app/views/common/NumGroup.h"
#include "app/views/common/DialogParts.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Sprite.h"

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
  const engine::Size screen = getContentSize();
  backGround = engine::Scale9Sprite::create("Getprops/bg_jinbi.png");
  backGround->setPosition(screen.width / 2, screen.height / 2);
  addChild(backGround);
  const float middle = backGround->getContentSize().width / 2;
  placeOnPanel(*backGround, engine::Sprite::create("Getprops/title_get.png"), kAnchorBottomCentre, {middle - 6, 330});
  // The item's own picture: the star for item 1001.
  const std::string& res = extraConfig->ItemConfig().get(itemId).res;
  placeOnPanel(*backGround, engine::Sprite::create("Shop/" + res + ".png"), kAnchorBottomLeft, {138, 174});
  placeOnPanel(*backGround, engine::Sprite::create("Shop/x.png"), kAnchorBottomLeft, {213, 185});
  placeOnPanel(*backGround, NumGroup::create(static_cast<double>(itemNum), "Shop/num1/"), kAnchorBottomLeft,
               {248, 185});

  const nlohmann::json close = {{"className", "shopBuySuccessDialog"}, {"action", "close"}, {"itemId", itemId}};
  closeButton_ = addDialogCloseButton(*backGround, close);
  okButton_ = addDialogButton(*backGround, "Getprops/btn_ok.png", AppRes::BUTTON_CLOSE, close);
  okButton_->setAnchorPoint(kAnchorBottomCentre);
  okButton_->setPosition(middle, 29);
}
