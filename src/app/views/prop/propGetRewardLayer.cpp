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
  placeOnPanel(*backGround, engine::Sprite::create("Getprops/title_get.png"), kAnchorBottomCentre, {middle - 6, 586});
  auto plane = engine::Sprite::create("Shop/" + extraConfig->ItemConfig().get(itemId).res + ".png");
  plane->setScale(kPlaneScale);
  placeOnPanel(*backGround, plane, kAnchorCentre, {middle, 425});
  addPlaneFigures(*backGround, itemId, {{40, 114}, {283, 172}});
}
