#pragma once
#include <memory>

#include "engine/ui/Layer.h"

namespace engine {
class MenuItemSprite;
}  // namespace engine

// What a server answer has just given the player: stars with their count, or a plane with its
// figures and no count. Both buttons report VIEW_BUTTON_CLICK with className
// "propGetRewardLayer" and action "close"; the layer decides nothing.
class propGetRewardLayer : public engine::Layer {
 public:
  static constexpr float kPlaneScale = 1.2f;

  static std::shared_ptr<propGetRewardLayer> create(int itemId, long long count);
  const char* className() const override { return "propGetRewardLayer"; }

  int getItemId() const { return itemId; }
  long long getItemNum() const { return itemNum; }
  const std::shared_ptr<engine::Node>& getBackGround() const { return backGround; }
  const std::shared_ptr<engine::MenuItemSprite>& getCloseButton() const { return closeButton_; }
  const std::shared_ptr<engine::MenuItemSprite>& getOkButton() const { return okButton_; }

 private:
  void build();
  void addPlanePanel();

  int itemId = 0;
  long long itemNum = 0;
  std::shared_ptr<engine::Node> backGround;
  std::shared_ptr<engine::MenuItemSprite> closeButton_;
  std::shared_ptr<engine::MenuItemSprite> okButton_;
};
