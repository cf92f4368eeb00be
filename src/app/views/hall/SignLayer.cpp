#include "app/views/hall/SignLayer.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/core/AppRes.h"
#include "app/core/AppUtil.h"
#include "app/core/ExtraConfig.h"
#include "app/core/GameConfig.h"
#include "app/model/AppModel.h"
#include "app/model/SignModel.h"
#include "app/views/common/DialogParts.h"
#include "app/views/hall/SignCell.h"
#include "config/ConfigList.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Sprite.h"

using Gift = GameConfig::giftGetStatus;

namespace {
// The calendar's grid in the panel: the first cell's centre and the steps to the next column and
// the next row down.
constexpr int kDaysPerRow = 3;
constexpr engine::Vec2 kFirstCell{140, 710};
constexpr float kColumnStep = 202;
constexpr float kRowStep = 238;
// The close button stands out over the panel's top-right corner, by shares of its own size.
constexpr engine::Vec2 kCloseOverhang{0.45f, 0.2f};
constexpr float kClaimBottom = 50;

// A cell's centre in the panel: days 1 to 3 on the top row, three to a row.
engine::Vec2 cellPlace(int day) {
  const int column = (day - 1) % kDaysPerRow;
  const int row = (day - 1) / kDaysPerRow;
  return {kFirstCell.x + kColumnStep * column, kFirstCell.y - kRowStep * row};
}
}  // namespace

std::shared_ptr<SignLayer> SignLayer::create() {
  auto layer = std::make_shared<SignLayer>();
  layer->build();
  return layer;
}

void SignLayer::build() {
  // The map is copied, so cells and claim button are built from the same state. It must be filled
  // before they are made, and initModal must run before children are added to backGround.
  currSignInfo = appModel->getSignModel()->getCurrSignStatusInfo();
  initModal("Sign/bg_qiandao.png");
  addCells();
  addButtons();
}

void SignLayer::addCells() {
  const auto& table = extraConfig->SignConfig();
  for (int day = 1; day <= static_cast<int>(table.size()); ++day) {
    const ConfigGift gift = parseConfigGift(table.get(day).type);
    auto cell = SignCell::create(day, gift.itemId, gift.count);
    // A day the answer leaves out is drawn as not taken.
    auto state = currSignInfo.find(day);
    cell->updateSignCellStatus(state == currSignInfo.end() ? Gift::kGiftNoGet : state->second);
    cell->setPosition(cellPlace(day));
    backGround->addChild(cell);
    cells_.push_back(cell);
  }
}

// Looks for kGiftNoget, which differs only in the case of one letter from the kGiftNoGet used for
// absent days. Days missing from the map don't count, and an empty map gives false.
bool SignLayer::anyDayClaimableNow() const {
  return std::any_of(currSignInfo.begin(), currSignInfo.end(),
                     [](const auto& entry) { return entry.second == Gift::kGiftNoget; });
}

void SignLayer::addButtons() {
  const engine::Size panel = backGround->getContentSize();

  close_ = AppUtil::getClickGrayButton("Common/btn_close.png");
  close_->setScale(kCloseButtonScale);
  const engine::Size closeSize = close_->getContentSize();
  close_->setPosition(panel.width - closeSize.width * kCloseOverhang.x,
                      panel.height + closeSize.height * kCloseOverhang.y);
  close_->setCallback([](engine::MenuItem&) {
    sendButtonClick(AppRes::BG_ADD_POWER, {{"className", "SignLayer"}, {"action", "close"}});
  });

  get = AppUtil::getClickGrayButton("Sign/btn_get.png");
  get->setAnchorPoint({0.5f, 0});
  get->setPosition(panel.width / 2, kClaimBottom);
  get->setCallback([](engine::MenuItem&) {
    sendButtonClick(AppRes::BG_ADD_POWER, {{"className", "SignLayer"}, {"action", "get"}});
  });
  if (!anyDayClaimableNow()) {
    auto grey = engine::Sprite::create("Sign/btn_get.png");
    grey->setColor(kDisabledGrey);
    get->setDisabledImage(grey);
    get->setEnabled(false);
  }

  menu = engine::Menu::create({close_, get});
  backGround->addChild(menu);
}
