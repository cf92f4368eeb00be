/*
 * Fills a modal panel with a header and the whole achievement table as scrolling rows. initModal()
 * comes first because the header and the list are both attached to backGround. Rows are stacked
 * upward from the container's bottom, and only then is the container sized and scrolled to its
 * top.
 */
#include "app/views/task/TaskLayer.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/core/AppRes.h"
#include "app/core/ExtraConfig.h"
#include "app/views/common/DialogParts.h"
#include "app/views/task/TaskItem.h"
#include "engine/ui/Menu.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"

std::shared_ptr<TaskLayer> TaskLayer::create() {
  auto layer = std::make_shared<TaskLayer>();
  layer->build();
  return layer;
}

void TaskLayer::build() {
  initModal("Common/bg_common.png");
  addHeader();
  addList();
}

void TaskLayer::addHeader() {
  const engine::Size panel = backGround->getContentSize();
  placeOnPanel(*backGround, engine::Sprite::create("Achievement/title_achievement.png"), {0, 0.5f}, {0, panel.height});
  closeButton_ = addDialogButton(*backGround, "Common/btn_close.png", AppRes::BG_ADD_POWER,
                                 {{"className", "TaskLayer"}, {"action", "close"}});
  closeButton_->setScale(kCloseButtonScale);
  closeButton_->setPosition(panel.width, panel.height);
}

void TaskLayer::addList() {
  list_ = engine::ScrollView::create(kListSize);
  list_->setPosition((backGround->getContentSize().width - kListSize.width) / 2, kListBottom);
  backGround->addChild(list_);
  const auto& rows = extraConfig->AchievementConfig().rows();
  // The last row at the bottom, so that row 1 ends at the top.
  float height = 0;
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    auto row = TaskItem::create(it->first);
    placeOnPanel(*list_->getContainer(), row, kAnchorBottomCentre, {kListSize.width / 2, height});
    // The walk runs from the last row to the first, so inserting at the front restores table
    // order: after 18 and 17 the vector holds 17, 18.
    items_.insert(items_.begin(), row);
    // Two rows 80 tall sit at 0 and 96.
    height += row->getContentSize().height + kRowGap;
  }
  list_->setContainerSize({kListSize.width, height});
  list_->setContentOffset(list_->minContainerOffset());
}
