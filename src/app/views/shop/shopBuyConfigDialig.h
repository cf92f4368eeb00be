#pragma once
#include <memory>

#include "engine/ui/Layer.h"

namespace engine {
class MenuItemSprite;
class Sprite;
}  // namespace engine

// The purchase dialog: a plane's picture and its speed, turn and speed-up figures, a close button
// and, unless the plane is owned, a buy button. It shows no price and decides nothing: both
// buttons report VIEW_BUTTON_CLICK with className "shopBuyConfigDialig".
class shopBuyConfigDialig : public engine::Layer {
 public:
  static std::shared_ptr<shopBuyConfigDialig> create(int shopId, bool showBuy);
  const char* className() const override { return "shopBuyConfigDialig"; }

  int getShopId() const { return shopId; }
  bool getShowBuy() const { return showBuy; }
  const std::shared_ptr<engine::Sprite>& getBackGround() const { return backGround; }
  const std::shared_ptr<engine::MenuItemSprite>& getCloseButton() const { return closeButton_; }
  // Absent when showBuy is false.
  const std::shared_ptr<engine::MenuItemSprite>& getBuyButton() const { return buyButton_; }

  static constexpr float kPlaneScale = 1.2f;

 private:
  void build();
  void addButtons();

  int shopId = 0;
  bool showBuy = true;
  std::shared_ptr<engine::Sprite> backGround;
  std::shared_ptr<engine::MenuItemSprite> closeButton_;
  std::shared_ptr<engine::MenuItemSprite> buyButton_;
};
