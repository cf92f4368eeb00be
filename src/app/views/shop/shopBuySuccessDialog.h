#pragma once
#include <memory>

#include "engine/ui/Layer.h"

namespace engine {
class MenuItemSprite;
class Scale9Sprite;
}  // namespace engine

// The reward notice: what was received, its picture and its count, with a close and an OK button
// that both report VIEW_BUTTON_CLICK with className "shopBuySuccessDialog" and action "close".
class shopBuySuccessDialog : public engine::Layer {
 public:
  static std::shared_ptr<shopBuySuccessDialog> create(int itemId, long long count);
  const char* className() const override { return "shopBuySuccessDialog"; }

  int getShopId() const { return shopId; }
  int getItemId() const { return itemId; }
  long long getItemNum() const { return itemNum; }
  const std::shared_ptr<engine::Scale9Sprite>& getBackGround() const { return backGround; }
  const std::shared_ptr<engine::MenuItemSprite>& getCloseButton() const { return closeButton_; }
  const std::shared_ptr<engine::MenuItemSprite>& getOkButton() const { return okButton_; }

 private:
  void build();

  int shopId = 0;
  int itemId = 0;
  long long itemNum = 0;
  std::shared_ptr<engine::Scale9Sprite> backGround;
  std::shared_ptr<engine::MenuItemSprite> closeButton_;
  std::shared_ptr<engine::MenuItemSprite> okButton_;
};
