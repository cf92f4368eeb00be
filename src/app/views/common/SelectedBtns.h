#pragma once
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Node.h"

namespace engine {
class Menu;
class MenuItemSprite;
}  // namespace engine

// A row of tab buttons: a tap plays the click sound, shows every tab unselected, shows the tapped
// one selected (also when it already was) and runs its callback.
class SelectedBtns : public engine::Node {
 public:
  // Indexed by GameConfig::btnProperty: kBtnNoraml, kBtnSelected, kBtnCallback.
  using BtnDescription = std::tuple<std::string, std::string, std::function<void()>>;

  static std::shared_ptr<SelectedBtns> create(const std::vector<BtnDescription>& buttons, float gap);
  const char* className() const override { return "SelectedBtns"; }
  const std::vector<std::shared_ptr<engine::MenuItemSprite>>& getBtnContaniers() const { return buttons_; }
  // Shows button `index` (0-based, list order) selected and the others not, without a sound or
  // a callback (the screen's initial tab).
  void selectBtn(std::size_t index);
  std::size_t getSelectedIndex() const { return selected_; }

  static constexpr std::size_t kNoneSelected = static_cast<std::size_t>(-1);

 private:
  void build(const std::vector<BtnDescription>& buttons, float gap);
  void showSelected(std::size_t index, bool selected);
  void onTap(std::size_t index);

  std::vector<BtnDescription> descriptions_;
  std::vector<std::shared_ptr<engine::MenuItemSprite>> buttons_;
  std::shared_ptr<engine::Menu> menu_;
  std::size_t selected_ = kNoneSelected;
};
