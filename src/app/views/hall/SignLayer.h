#pragma once
#include <map>
#include <memory>
#include <vector>

#include "app/views/common/ModalLayer.h"

namespace engine {
class Menu;
class MenuItemSprite;
}  // namespace engine
class SignCell;

// The seven-day sign-in calendar, built once from the sign-in state the model holds: one cell
// per day of the Sign table, the close button and the claim button, which is on only while some
// day can be taken now.
class SignLayer : public ModalLayer {
 public:
  static constexpr engine::Color3B kDisabledGrey{166, 166, 166};

  static std::shared_ptr<SignLayer> create();
  const char* className() const override { return "SignLayer"; }

  const std::vector<std::shared_ptr<SignCell>>& getCells() const { return cells_; }
  const std::shared_ptr<engine::MenuItemSprite>& getClaimButton() const { return get; }
  const std::shared_ptr<engine::MenuItemSprite>& getCloseButton() const { return close_; }
  const std::map<int, int>& getCurrSignInfo() const { return currSignInfo; }

 private:
  void build();
  void addCells();
  void addButtons();
  bool anyDayClaimableNow() const;

  std::map<int, int> currSignInfo;
  std::vector<std::shared_ptr<SignCell>> cells_;
  std::shared_ptr<engine::Menu> menu;
  std::shared_ptr<engine::MenuItemSprite> get;
  std::shared_ptr<engine::MenuItemSprite> close_;
};
