/*
 * Puts up the shop screen once from a map of shop id to state: overlay, panel, list, then a strip
 * that swallows touches. The list and the strip are measured from the panel, so addPanel() must
 * run before them. Rows belong to the scroll container, while the layer keeps weak references for
 * lookup by id. The close button only announces the wish to close as an event.
 */
#include "app/views/shop/shopLayer.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/core/AppEvent.h"
#include "app/core/AppRes.h"
#include "app/core/AppUtil.h"
#include "app/core/ExtraConfig.h"
#include "app/core/MusicUtil.h"
#include "app/core/WindowUtil.h"
#include "app/views/common/DialogParts.h"
#include "app/views/common/DimOverlay.h"
#include "app/views/shop/shopItem.h"
#include "engine/core/EventDispatcher.h"
#include "engine/log/Log.h"
#include "engine/ui/Menu.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"

std::shared_ptr<shopLayer> shopLayer::create(const std::map<int, int>& shopList) {
  auto layer = std::make_shared<shopLayer>();
  layer->build(shopList);
  return layer;
}

void shopLayer::build(const std::map<int, int>& shopList) {
  addChild(createDimOverlay());
  addPanel();
  addList(shopList);
  addTouchGuard();
}

void shopLayer::addPanel() {
  const engine::Size screen = getContentSize();
  panel_ = engine::Sprite::create("Common/bg_common.png");
  panel_->setPosition(screen.width / 2, screen.height / 2);
  panel_->setScale(windowUtil->getWindowScaleFit());
  addChild(panel_);
  const engine::Size size = panel_->getContentSize();

  auto title = engine::Sprite::create("Shop/title_air.png");
  title->setAnchorPoint({0, 0.5f});
  title->setPosition(0, size.height);
  panel_->addChild(title);

  closeButton_ = AppUtil::getClickGrayButton("Common/btn_close.png");
  closeButton_->setScale(kCloseButtonScale);
  closeButton_->setPosition(size.width, size.height);
  closeButton_->setCallback([](engine::MenuItem&) {
    musicUtil->playEffectMusic(AppRes::BG_ADD_POWER);
    eventDispatcher->dispatchCustomEvent(AppEvent::NTF_CLOSE_SHOPLAYER);
  });
  panel_->addChild(engine::Menu::create({closeButton_}));
}

void shopLayer::addList(const std::map<int, int>& shopList) {
  list_ = engine::ScrollView::create(kListSize);
  list_->setPosition((panel_->getContentSize().width - kListSize.width) / 2, kListBottom);
  panel_->addChild(list_);
  // The highest shop id at the bottom, so that shop id 1 ends at the top.
  float height = 0;
  // Heights grow upward from 0. Three rows 160 tall sit at 0, 190 and 380, and the container
  // becomes 570 high.
  for (auto it = shopList.rbegin(); it != shopList.rend(); ++it) {
    const auto [shopId, status] = *it;
    // Skipped before shopItem::create(), which looks the id up in the same table. The height is
    // left alone, so the missing row leaves no hole.
    if (!extraConfig->ShopConfig().contains(shopId)) {
      engine::log::warn("shop: no Shop row for shop id %d, not shown", shopId);
      continue;
    }
    auto row = shopItem::create(shopId, status);
    row->setAnchorPoint({0.5f, 0});
    row->setPosition(kListSize.width / 2, height);
    list_->getContainer()->addChild(row);
    items_[shopId] = row;
    height += row->getContentSize().height + kRowGap;
  }
  list_->setContainerSize({kListSize.width, height});
  // Shows the container's upper end; the offset depends on the container's size, so that is set
  // first.
  list_->setContentOffset(list_->minContainerOffset());
}

void shopLayer::addTouchGuard() {
  const engine::Size screen = getContentSize();
  guard_ = engine::Node::create();
  guard_->setContentSize({screen.width, (screen.height - panel_->getContentSize().height) / 2});
  addChild(guard_, 1);
  guardListener_ = engine::EventListenerTouchOneByOne::create();
  guardListener_->setSwallowTouches(true);
  // Claims a touch only inside the strip; with swallowing on, a claimed touch goes no further. The
  // rectangle is worked out anew for each touch.
  guardListener_->onTouchBegan = [this](engine::Touch& t) { return getTouchGuard().contains(t.location); };
  eventDispatcher->addEventListenerWithSceneGraphPriority(guardListener_, guard_);
}

std::shared_ptr<shopItem> shopLayer::getItem(int shopId) const {
  auto it = items_.find(shopId);
  // Also null when the row has since been destroyed, as the map does not keep it alive.
  return it == items_.end() ? nullptr : it->second.lock();
}

engine::Rect shopLayer::getTouchGuard() const {
  const engine::Size s = guard_->getContentSize();
  const engine::Vec2 origin = guard_->convertToWorldSpace({0, 0});
  return {origin.x, origin.y, s.width, s.height};
}
