#pragma once
#include <memory>
#include <utility>

#include "engine/core/Node.h"

namespace engine {
class MenuItemSprite;
class Sprite;
}  // namespace engine

// One row of the shop: the plane's picture (a button that opens its figures), its price or the
// sign-in day that gives it, and one button whose picture and action follow the plane's state.
// Its size is the frame's; it holds the state it was built with.
class shopItem : public engine::Node {
 public:
  static std::shared_ptr<shopItem> create(int shopId, int shopStatus);
  const char* className() const override { return "shopItem"; }

  int getShopId() const { return shopId; }
  int getShopStatus() const { return shopStatus; }
  int getItemId() const { return itemId; }
  const std::shared_ptr<engine::MenuItemSprite>& getPlaneButton() const { return planeButton_; }
  // Absent for a state that has no button picture.
  const std::shared_ptr<engine::MenuItemSprite>& getStateButton() const { return stateButton_; }
  // The looping aura of the top planes; absent for the others.
  const std::shared_ptr<engine::Sprite>& getAura() const { return aura_; }

  static constexpr float kPlaneScale = 0.65f;
  static constexpr float kStateButtonInset = 14;

 private:
  void onPlaneClicked() const;
  void onStateClicked() const;
  void build();
  // The price or day label stands midway between the plane picture and the state button,
  // that is between the plane's right edge and the button's left edge.
  std::pair<float, float> spanBetweenButtons() const;
  void addPrice(float centreY);
  void addPlaneButton(float centreY);
  void addAura();
  void addStateButton(float centreY);
  void openConfigDialog(bool clickIcon, bool showBuy) const;

  int shopId = 0;
  int shopStatus = 0;
  int itemId = 0;
  std::shared_ptr<engine::MenuItemSprite> planeButton_;
  std::shared_ptr<engine::MenuItemSprite> stateButton_;
  std::shared_ptr<engine::Sprite> aura_;
};
