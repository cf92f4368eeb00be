#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Node.h"

namespace engine {

class EventListenerTouchOneByOne;
class ScrollView;
class Sprite;
struct Touch;

// Something a Menu can press: shows a pressed state while the touch is on it and activates when
// the touch is released inside it. A disabled item ignores touches.
class MenuItem : public Node {
 public:
  using Callback = std::function<void(MenuItem&)>;
  const char* className() const override { return "MenuItem"; }
  void setCallback(Callback cb) { callback_ = std::move(cb); }
  void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  bool isSelected() const { return selected_; }
  virtual void selected();
  virtual void unselected();
  virtual void activate();
  // True when a world point lies in the item's content box.
  bool hitTest(Vec2 world) const;

 protected:
  virtual void updateImages() {}

 private:
  Callback callback_;
  bool enabled_ = true;
  bool selected_ = false;
};

// A menu item drawn by pictures: the normal one, the pressed one, and an optional disabled one
// (the normal picture stands in when none is given). Its size is the normal picture's.
class MenuItemSprite : public MenuItem {
 public:
  static std::shared_ptr<MenuItemSprite> create(std::shared_ptr<Sprite> normal, std::shared_ptr<Sprite> pressed,
                                                std::shared_ptr<Sprite> disabled = nullptr, Callback cb = nullptr);
  MenuItemSprite();
  const char* className() const override { return "MenuItemSprite"; }
  void setNormalImage(std::shared_ptr<Sprite> s);
  void setSelectedImage(std::shared_ptr<Sprite> s);
  void setDisabledImage(std::shared_ptr<Sprite> s);
  const std::shared_ptr<Sprite>& getNormalImage() const { return normal_; }
  const std::shared_ptr<Sprite>& getSelectedImage() const { return pressed_; }
  const std::shared_ptr<Sprite>& getDisabledImage() const { return disabled_; }
  std::string dumpPicture() const override;

 protected:
  void updateImages() override;

 private:
  void replaceImage(std::shared_ptr<Sprite>& slot, std::shared_ptr<Sprite> s);
  std::shared_ptr<Sprite> normal_, pressed_, disabled_;
};

// Holds menu items and routes touches to them: a touch that begins on an enabled item is claimed
// and swallowed; the item shows pressed while the touch stays on it and activates on release
// inside. Inside a ScrollView only touches within the view count, a drag cancels the press, and
// a touch that stops a gliding list presses nothing.
class Menu : public Node {
 public:
  static std::shared_ptr<Menu> create();
  static std::shared_ptr<Menu> create(const std::vector<std::shared_ptr<MenuItem>>& items);
  const char* className() const override { return "Menu"; }
  void addItem(const std::shared_ptr<MenuItem>& item) { addChild(item); }
  void setEnabled(bool e) { enabled_ = e; }
  bool isEnabled() const { return enabled_; }
  // The items a press could reach, front-most first: visible and enabled, in an enabled menu
  // (rows scrolled out of a scroll view included: scrolling brings them back).
  std::vector<std::shared_ptr<MenuItem>> pressableItems() const;
  // The scroll view the menu sits in, if any.
  ScrollView* enclosingScrollView() const;

 private:
  template <class Handler>
  friend std::shared_ptr<EventListenerTouchOneByOne> makeTouchForwarder(Handler* h);
  void listen();
  bool onTouchBegan(Touch& t);
  void onTouchMoved(Touch& t);
  void onTouchEnded(Touch& t);
  void onTouchCancelled(Touch& t);
  std::shared_ptr<MenuItem> itemAt(Vec2 world) const;
  bool scrollViewIsDragging() const;

  std::shared_ptr<EventListenerTouchOneByOne> listener_;
  std::weak_ptr<MenuItem> tracked_;
  bool enabled_ = true;
};

}  // namespace engine
