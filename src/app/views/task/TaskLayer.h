#pragma once
#include <memory>
#include <vector>

#include "app/views/common/ModalLayer.h"

namespace engine {
class MenuItemSprite;
class ScrollView;
}  // namespace engine

class TaskItem;

// The achievement list: every row of the achievement table in a scrolling list, row 1 at the
// top and shown first, with the reached marks as the store held them when the list was built.
// Its only button is close, which reports VIEW_BUTTON_CLICK with className "TaskLayer".
class TaskLayer : public ModalLayer {
 public:
  // The list fills the panel from 50 above its bottom to just below the title (the panel is
  // 1000 tall), with no empty band above the first row.
  static constexpr engine::Size kListSize{570, 880};
  static constexpr float kListBottom = 50;
  static constexpr float kRowGap = 16;

  static std::shared_ptr<TaskLayer> create();
  const char* className() const override { return "TaskLayer"; }

  const std::shared_ptr<engine::ScrollView>& getScrollView() const { return list_; }
  const std::shared_ptr<engine::MenuItemSprite>& getCloseButton() const { return closeButton_; }
  // The rows in table order (row 1 first).
  const std::vector<std::shared_ptr<TaskItem>>& getItems() const { return items_; }

 private:
  void build();
  void addHeader();
  void addList();

  std::shared_ptr<engine::ScrollView> list_;
  std::shared_ptr<engine::MenuItemSprite> closeButton_;
  std::vector<std::shared_ptr<TaskItem>> items_;
};
