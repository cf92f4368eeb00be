/*
 * Routes one touch at a time from a listener to a menu item. onTouchBegan picks the item and
 * remembers it in tracked_, moves switch its pressed look, and the end activates it if the touch
 * is still inside. Items only keep flags and call updateImages, through which MenuItemSprite
 * chooses its picture. An enclosing ScrollView can refuse a touch or, by dragging, take it back.
 */
#include "engine/ui/Menu.h"

#include "engine/core/EventDispatcher.h"
#include "engine/render/ScreenServices.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"

namespace engine {

void MenuItem::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // A press in progress must not survive, or the item would look pressed when enabled again.
  if (!enabled) selected_ = false;
  updateImages();
}

void MenuItem::selected() {
  selected_ = true;
  updateImages();
}

void MenuItem::unselected() {
  selected_ = false;
  updateImages();
}

void MenuItem::activate() {
  if (enabled_ && callback_) callback_(*this);
}

bool MenuItem::hitTest(Vec2 world) const {
  Vec2 p = convertToNodeSpace(world);
  Size s = getContentSize();
  return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
}

std::shared_ptr<MenuItemSprite> MenuItemSprite::create(std::shared_ptr<Sprite> normal, std::shared_ptr<Sprite> pressed,
                                                       std::shared_ptr<Sprite> disabled, Callback cb) {
  auto item = std::make_shared<MenuItemSprite>();
  item->setNormalImage(std::move(normal));
  item->setSelectedImage(std::move(pressed));
  item->setDisabledImage(std::move(disabled));
  item->setCallback(std::move(cb));
  return item;
}

MenuItemSprite::MenuItemSprite() { setAnchorPoint({0.5f, 0.5f}); }

// Swaps the child held in one of the three slots; null just empties it. The closing updateImages
// is needed because a new sprite may be visible while another picture should show.
void MenuItemSprite::replaceImage(std::shared_ptr<Sprite>& slot, std::shared_ptr<Sprite> s) {
  if (slot == s) return;
  if (slot) removeChild(slot);
  slot = std::move(s);
  if (slot) {
    // All pictures share the item's bottom-left corner, so they line up even when their sizes
    // differ.
    slot->setAnchorPoint({0, 0});
    slot->setPosition(0, 0);
    addChild(slot);
  }
  updateImages();
}

void MenuItemSprite::setNormalImage(std::shared_ptr<Sprite> s) {
  replaceImage(normal_, std::move(s));
  // Clearing the normal picture leaves the last size, and with it the touch area, in place.
  if (normal_) setContentSize(normal_->getContentSize());
}
void MenuItemSprite::setSelectedImage(std::shared_ptr<Sprite> s) { replaceImage(pressed_, std::move(s)); }
void MenuItemSprite::setDisabledImage(std::shared_ptr<Sprite> s) { replaceImage(disabled_, std::move(s)); }

void MenuItemSprite::updateImages() {
  // Exactly one picture shows: disabled, pressed or normal, each falling back to the normal one.
  std::shared_ptr<Sprite> shown = normal_;
  // A disabled item never shows the pressed picture. With no picture for the state and no normal
  // one, shown is null and the loop hides the rest.
  if (!isEnabled() && disabled_)
    shown = disabled_;
  else if (isEnabled() && isSelected() && pressed_)
    shown = pressed_;
  for (auto* s : {normal_.get(), pressed_.get(), disabled_.get()})
    if (s) s->setVisible(s == shown.get());
}

std::string MenuItemSprite::dumpPicture() const { return normal_ ? normal_->getPath() : std::string(); }

std::shared_ptr<Menu> Menu::create() {
  auto m = std::make_shared<Menu>();
  m->listen();
  return m;
}

std::shared_ptr<Menu> Menu::create(const std::vector<std::shared_ptr<MenuItem>>& items) {
  auto m = create();
  for (auto& i : items) m->addItem(i);
  return m;
}

void Menu::listen() {
  auto* screen = ScreenServices::current();
  if (!screen) return;
  listener_ = makeTouchForwarder(this);
  screen->events->addEventListenerWithSceneGraphPriority(listener_, self());
}

bool Menu::scrollViewIsDragging() const {
  auto* scroll = enclosingScrollView();
  return scroll && scroll->isDragging();
}

std::shared_ptr<MenuItem> Menu::itemAt(Vec2 world) const {
  // Front-most first: the last drawn child wins.
  auto& kids = getChildren();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    auto item = std::dynamic_pointer_cast<MenuItem>(*it);
    if (item && item->isVisible() && item->isEnabled() && item->hitTest(world)) return item;
  }
  return nullptr;
}

std::vector<std::shared_ptr<MenuItem>> Menu::pressableItems() const {
  std::vector<std::shared_ptr<MenuItem>> items;
  // The menu's ancestors count here: one hidden parent makes the list empty.
  if (!enabled_ || !isVisibleInTree()) return items;
  auto& kids = getChildren();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    auto item = std::dynamic_pointer_cast<MenuItem>(*it);
    if (item && item->isVisible() && item->isEnabled()) items.push_back(std::move(item));
  }
  return items;
}

ScrollView* Menu::enclosingScrollView() const {
  for (Node* p = getParent(); p; p = p->getParent())
    if (auto* sv = dynamic_cast<ScrollView*>(p)) return sv;
  return nullptr;
}

bool Menu::onTouchBegan(Touch& t) {
  // A second finger is refused while an item is tracked. The weak pointer expires if that item is
  // destroyed, so the menu does not stay blocked.
  if (!enabled_ || !tracked_.expired()) return false;
  auto* scroll = enclosingScrollView();
  // Rows scrolled out of the view cannot be pressed.
  if (scroll && !scroll->isInsideView(t.location)) return false;
  // A finger that catches a gliding list stops it; it presses nothing.
  if (scroll && scroll->isGliding()) return false;
  auto item = itemAt(t.location);
  if (!item) return false;
  // Inside a scroll view the view must see the touch too, so that a drag can scroll.
  listener_->setSwallowTouches(scroll == nullptr);
  tracked_ = item;
  item->selected();
  return true;
}

void Menu::onTouchMoved(Touch& t) {
  auto item = tracked_.lock();
  if (!item) return;
  // Forgetting the item makes the cancel final: later moves and the release find nothing tracked,
  // even if the finger returns to the row.
  if (scrollViewIsDragging()) {
    item->unselected();
    tracked_.reset();
    return;
  }
  // Without a drag, sliding off only lifts the pressed look, and sliding back on restores it.
  bool inside = item->hitTest(t.location) && item->isEnabled();
  if (inside && !item->isSelected()) item->selected();
  if (!inside && item->isSelected()) item->unselected();
}

void Menu::onTouchEnded(Touch& t) {
  auto item = tracked_.lock();
  // Cleared before activate, so the callback runs with the menu ready for a new touch. The local
  // shared pointer keeps the item alive even if the callback removes it.
  tracked_.reset();
  if (!item) return;
  item->unselected();
  if (scrollViewIsDragging()) return;
  // Checked again, since the item may have been disabled, hidden or moved since the touch began.
  if (item->isEnabled() && item->isVisibleInTree() && item->hitTest(t.location)) item->activate();
}

void Menu::onTouchCancelled(Touch&) {
  // The pressed look is lifted without activating.
  if (auto item = tracked_.lock()) item->unselected();
  tracked_.reset();
}

}  // namespace engine
