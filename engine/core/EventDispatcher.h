#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Geometry.h"

namespace engine {

class Node;

// A named event with a JSON record as payload (null when none).
class EventCustom {
 public:
  explicit EventCustom(std::string name);
  EventCustom(std::string name, const nlohmann::json& data);
  ~EventCustom();
  const std::string& getEventName() const { return name_; }
  const nlohmann::json& getUserData() const;
  void setUserData(const nlohmann::json& data);

 private:
  std::string name_;
  std::unique_ptr<nlohmann::json> data_;
};

class EventListenerCustom {
 public:
  using Callback = std::function<void(EventCustom&)>;
  static std::shared_ptr<EventListenerCustom> create(std::string eventName, Callback cb);
  EventListenerCustom(std::string n, Callback cb) : eventName(std::move(n)), callback(std::move(cb)) {}
  const std::string eventName;
  const Callback callback;
  int priority = 0;
  unsigned long long order = 0;
  bool removed = false;
};

struct Touch {
  int id = 0;
  Vec2 location;  // design units, origin bottom-left
  Vec2 startLocation;
  Vec2 previousLocation;
};

// One touch at a time: a listener that returns true from onTouchBegan claims the touch and gets
// its moves and end; a swallowing claimer hides the touch from the listeners below it.
class EventListenerTouchOneByOne {
 public:
  static std::shared_ptr<EventListenerTouchOneByOne> create();
  std::function<bool(Touch&)> onTouchBegan;
  std::function<void(Touch&)> onTouchMoved;
  std::function<void(Touch&)> onTouchEnded;
  std::function<void(Touch&)> onTouchCancelled;
  void setSwallowTouches(bool s) { swallow_ = s; }
  bool isSwallowTouches() const { return swallow_; }
  void setEnabled(bool e) { enabled_ = e; }
  bool isEnabled() const { return enabled_; }
  // A modal listener claims every touch that reaches it (a dialog's dim overlay, a lock): while
  // it swallows, nothing drawn below it can be touched.
  void setModal(bool m) { modal_ = m; }
  bool blocksBelow() const { return modal_ && swallow_; }
  // The node it is attached to.
  std::shared_ptr<Node> node() const { return node_.lock(); }

 private:
  friend class EventDispatcher;
  bool modal_ = false;
  bool swallow_ = false;
  bool enabled_ = true;
  bool removed_ = false;
  std::weak_ptr<Node> node_;
};

// A swallowing listener that hands every phase of a touch to the handler's own onTouchBegan,
// onTouchMoved, onTouchEnded and onTouchCancelled (for views that handle touches themselves).
template <class Handler>
std::shared_ptr<EventListenerTouchOneByOne> makeTouchForwarder(Handler* h) {
  auto l = EventListenerTouchOneByOne::create();
  l->setSwallowTouches(true);
  l->onTouchBegan = [h](Touch& t) { return h->onTouchBegan(t); };
  l->onTouchMoved = [h](Touch& t) { h->onTouchMoved(t); };
  l->onTouchEnded = [h](Touch& t) { h->onTouchEnded(t); };
  l->onTouchCancelled = [h](Touch& t) { h->onTouchCancelled(t); };
  return l;
}

class EventDispatcher {
 public:
  using Observer = std::function<void(const std::string&, const nlohmann::json&)>;
  EventDispatcher();
  ~EventDispatcher();

  // Listeners of equal priority run in the order they were added; lower priority runs first.
  void addEventListenerWithFixedPriority(const std::shared_ptr<EventListenerCustom>& l, int priority);
  std::shared_ptr<EventListenerCustom> addCustomEventListener(const std::string& name,
                                                              EventListenerCustom::Callback cb);
  void removeEventListener(const std::shared_ptr<EventListenerCustom>& l);
  void dispatchEvent(EventCustom& event);
  void dispatchCustomEvent(const std::string& name);
  void dispatchCustomEvent(const std::string& name, const nlohmann::json& data);
  // Sees every dispatched event first (the trace uses it).
  void setObserver(Observer o) { observer_ = std::move(o); }

  // Touch listeners attached to nodes; visited front-most first.
  void addEventListenerWithSceneGraphPriority(const std::shared_ptr<EventListenerTouchOneByOne>& l,
                                              const std::shared_ptr<Node>& node);
  void removeEventListener(const std::shared_ptr<EventListenerTouchOneByOne>& l);
  void removeTouchListenersFor(const Node* node);
  void touchBegan(Touch& touch, Node* sceneRoot);
  // The listeners a touch beginning now would be offered to, front-most first.
  std::vector<std::shared_ptr<EventListenerTouchOneByOne>> touchListenersFrontToBack(Node* sceneRoot);
  void touchMoved(Touch& touch);
  void touchEnded(Touch& touch);
  void touchCancelled(Touch& touch);

 private:
  std::vector<std::shared_ptr<EventListenerCustom>> custom_;
  std::vector<std::shared_ptr<EventListenerTouchOneByOne>> touch_;
  // Per touch id, the listeners that claimed it, front-most first.
  std::map<int, std::vector<std::weak_ptr<EventListenerTouchOneByOne>>> claims_;
  unsigned long long nextOrder_ = 1;
  int dispatchDepth_ = 0;
  Observer observer_;
  void purge();
  void endTouch(Touch& touch, bool cancelled);
};

}  // namespace engine
