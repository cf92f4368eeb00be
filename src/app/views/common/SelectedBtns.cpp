/*
 * Lays out one picture button per description and swaps pictures to show which one is selected.
 * The descriptions and buttons are kept in the same list order, so one index addresses both, and
 * each button's callback carries that index. A tap goes through onTap to selectBtn, which redraws
 * the whole row, while an initial selection enters at selectBtn directly.
 */
#include "app/views/common/SelectedBtns.h"

#include <algorithm>

#include "app/Globals.h"
#include "app/core/AppRes.h"
#include "app/core/GameConfig.h"
#include "app/core/MusicUtil.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Sprite.h"

namespace {
using P = GameConfig::btnProperty;

std::shared_ptr<engine::MenuItemSprite> tabButton(const std::string& picture) {
  return engine::MenuItemSprite::create(engine::Sprite::create(picture), engine::Sprite::create(picture));
}
}  // namespace

std::shared_ptr<SelectedBtns> SelectedBtns::create(const std::vector<BtnDescription>& buttons, float gap) {
  auto row = std::make_shared<SelectedBtns>();
  row->build(buttons, gap);
  return row;
}

// Runs once per row. The first loop finds the tallest button, which the second needs to centre
// them all on one line. Two buttons 100 wide with a gap of 10 get x 50 and 160.
void SelectedBtns::build(const std::vector<BtnDescription>& buttons, float gap) {
  descriptions_ = buttons;
  menu_ = engine::Menu::create();
  addChild(menu_);
  float height = 0;
  for (auto& b : buttons) {
    auto button = tabButton(std::get<P::kBtnNoraml>(b));
    height = std::max(height, button->getContentSize().height);
    buttons_.push_back(button);
  }
  float x = 0;
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    auto& button = buttons_[i];
    engine::Size s = button->getContentSize();
    button->setPosition(x + s.width / 2, height / 2);
    button->setCallback([this, i](engine::MenuItem&) { onTap(i); });
    menu_->addItem(button);
    x += s.width + gap;
  }
  // x has one gap too many after the last button: 220 - 10 gives a width of 210 in that example.
  // An empty row gets width 0 rather than a negative gap.
  setContentSize({buttons_.empty() ? 0 : x - gap, height});
}

void SelectedBtns::showSelected(std::size_t index, bool selected) {
  auto& button = buttons_[index];
  const auto& d = descriptions_[index];
  const std::string& picture = selected ? std::get<P::kBtnSelected>(d) : std::get<P::kBtnNoraml>(d);
  engine::Size normal = engine::Sprite::create(std::get<P::kBtnNoraml>(d))->getContentSize();
  auto shown = engine::Sprite::create(picture);
  auto pressed = engine::Sprite::create(picture);
  button->setNormalImage(shown);
  button->setSelectedImage(pressed);
  // The tap area stays the normal picture; a taller selected picture sits half its extra
  // height lower, so it stands out evenly above and below the row.
  button->setContentSize(normal);
  // A normal height of 60 and a selected height of 80 give a drop of 10. Unselected, both heights
  // match and the drop is 0.
  float drop = (shown->getContentSize().height - normal.height) / 2;
  for (auto& img : {shown, pressed}) img->setPosition(0, -drop);
}

void SelectedBtns::selectBtn(std::size_t index) {
  // An index past the end, kNoneSelected included, leaves the current selection untouched.
  if (index >= buttons_.size()) return;
  for (std::size_t i = 0; i < buttons_.size(); ++i) showSelected(i, i == index);
  selected_ = index;
}

void SelectedBtns::onTap(std::size_t index) {
  if (musicUtil) musicUtil->playEffectMusic(AppRes::BG_ADD_POWER);
  // Selecting comes before the callback, so a callback that asks for getSelectedIndex gets the new
  // tab.
  selectBtn(index);
  // A description may leave its callback empty; the tab is still selected.
  if (auto& callback = std::get<P::kBtnCallback>(descriptions_[index])) callback();
}
