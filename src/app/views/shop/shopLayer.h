#pragma once
#include <map>
#include <memory>

#include "engine/ui/Layer.h"

namespace engine {
class EventListenerTouchOneByOne;
class MenuItemSprite;
class ScrollView;
class Sprite;
}  // namespace engine
class shopItem;

// The shop screen: a panel with the planes' rows in a scrolling list, shop id 1 at the top,
// shown from its top. Built whole from a list of plane states and never updated in place.
class shopLayer : public engine::Layer {
 public:
  // `shopList`: plane state by shop id.
  static std::shared_ptr<shopLayer> create(const std::map<int, int>& shopList);
  const char* className() const override { return "shopLayer"; }

  static constexpr float kRowGap = 30;
  static constexpr float kListBottom = 50;
  // The list fills the panel from 50 above its bottom to just below the title (the panel is
  // 1000 tall), with no empty band above the first row.
  static constexpr engine::Size kListSize{570, 880};

  const std::shared_ptr<engine::Sprite>& getPanel() const { return panel_; }
  const std::shared_ptr<engine::ScrollView>& getScrollView() const { return list_; }
  const std::shared_ptr<engine::MenuItemSprite>& getCloseButton() const { return closeButton_; }
  // The row of a shop id; null when the list has none.
  std::shared_ptr<shopItem> getItem(int shopId) const;
  // The strip below the panel where touches are swallowed, in world units.
  engine::Rect getTouchGuard() const;

 private:
  void build(const std::map<int, int>& shopList);
  void addPanel();
  void addList(const std::map<int, int>& shopList);
  void addTouchGuard();

  std::shared_ptr<engine::Sprite> panel_;
  std::shared_ptr<engine::ScrollView> list_;
  std::shared_ptr<engine::MenuItemSprite> closeButton_;
  std::map<int, std::weak_ptr<shopItem>> items_;
  std::shared_ptr<engine::Node> guard_;
  std::shared_ptr<engine::EventListenerTouchOneByOne> guardListener_;
};
