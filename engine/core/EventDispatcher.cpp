/*
 * Delivers named events to listeners by priority, and touches to node-attached listeners from
 * front to back. Listener callbacks may add or remove listeners meanwhile: the loops walk copies,
 * removal sets a flag, and purge() erases flagged entries once dispatchDepth_ is back at 0.
 * touchBegan records who claimed a touch in claims_ under its id; touchMoved and endTouch serve
 * only those, and endTouch drops the record. Listener callbacks run through invokeGuarded, so one
 * that throws does not keep the others from running.
 */
#include "engine/core/EventDispatcher.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/core/ErrorHandler.h"
#include "engine/core/Node.h"

namespace engine {

EventCustom::EventCustom(std::string name) : name_(std::move(name)), data_(std::make_unique<nlohmann::json>()) {}
EventCustom::EventCustom(std::string name, const nlohmann::json& data)
    : name_(std::move(name)), data_(std::make_unique<nlohmann::json>(data)) {}
EventCustom::~EventCustom() = default;
const nlohmann::json& EventCustom::getUserData() const { return *data_; }
void EventCustom::setUserData(const nlohmann::json& data) { *data_ = data; }

std::shared_ptr<EventListenerCustom> EventListenerCustom::create(std::string n, Callback cb) {
  return std::make_shared<EventListenerCustom>(std::move(n), std::move(cb));
}

std::shared_ptr<EventListenerTouchOneByOne> EventListenerTouchOneByOne::create() {
  return std::make_shared<EventListenerTouchOneByOne>();
}

EventDispatcher::EventDispatcher() = default;
EventDispatcher::~EventDispatcher() = default;

void EventDispatcher::addEventListenerWithFixedPriority(const std::shared_ptr<EventListenerCustom>& l, int priority) {
  if (!l) return;
  l->priority = priority;
  l->order = nextOrder_++;
  l->removed = false;
  // Keeps custom_ sorted at all times, so dispatching needs no sort. The new order is the highest
  // so far, which puts the listener behind its equals: priority 1 added to 1, 1, 5 lands at index
  // 2.
  auto pos = std::upper_bound(custom_.begin(), custom_.end(), l, [](const auto& a, const auto& b) {
    return a->priority != b->priority ? a->priority < b->priority : a->order < b->order;
  });
  custom_.insert(pos, l);
}

std::shared_ptr<EventListenerCustom> EventDispatcher::addCustomEventListener(const std::string& name,
                                                                             EventListenerCustom::Callback cb) {
  auto l = EventListenerCustom::create(name, std::move(cb));
  // Priority 1 places these after listeners registered with 0 or less.
  addEventListenerWithFixedPriority(l, 1);
  return l;
}

void EventDispatcher::removeEventListener(const std::shared_ptr<EventListenerCustom>& l) {
  if (!l) return;
  l->removed = true;
  purge();
}

void EventDispatcher::purge() {
  // A nested dispatch or a removal inside a callback leaves the lists alone; the outermost
  // dispatch cleans up when it finishes.
  if (dispatchDepth_ > 0) return;
  custom_.erase(std::remove_if(custom_.begin(), custom_.end(), [](const auto& l) { return l->removed; }),
                custom_.end());
  touch_.erase(
      std::remove_if(touch_.begin(), touch_.end(), [](const auto& l) { return l->removed_ || l->node_.expired(); }),
      touch_.end());
}

void EventDispatcher::dispatchEvent(EventCustom& event) {
  if (observer_) observer_(event.getEventName(), event.getUserData());
  // Listeners added during the dispatch wait for the next event; removed ones are skipped.
  auto snapshot = custom_;
  ++dispatchDepth_;
  // Lowers the depth on every way out of the function; a count left too high would block purge()
  // for good.
  struct Guard {
    EventDispatcher* d;
    ~Guard() {
      --d->dispatchDepth_;
      d->purge();
    }
  } guard{this};
  for (auto& l : snapshot) {
    if (l->removed || l->eventName != event.getEventName()) continue;
    invokeGuarded([&] { l->callback(event); });
  }
}

void EventDispatcher::dispatchCustomEvent(const std::string& name) {
  EventCustom e(name);
  dispatchEvent(e);
}

void EventDispatcher::dispatchCustomEvent(const std::string& name, const nlohmann::json& data) {
  EventCustom e(name, data);
  dispatchEvent(e);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(const std::shared_ptr<EventListenerTouchOneByOne>& l,
                                                             const std::shared_ptr<Node>& node) {
  if (!l || !node) return;
  // Held weakly, so a listener never keeps its node alive; purge() drops it once the node is gone.
  l->node_ = node;
  l->removed_ = false;
  touch_.push_back(l);
}

void EventDispatcher::removeEventListener(const std::shared_ptr<EventListenerTouchOneByOne>& l) {
  if (!l) return;
  l->removed_ = true;
  purge();
}

void EventDispatcher::removeTouchListenersFor(const Node* node) {
  // A node already being destroyed no longer locks and so does not match here, but the purge below
  // removes its listeners as expired.
  for (auto& l : touch_)
    if (l->node_.lock().get() == node) l->removed_ = true;
  purge();
}

namespace {
// Draw order of every node under root: later drawn = more in front.
void collectDrawOrder(Node* n, std::unordered_map<const Node*, int>& order, int& counter) {
  // Same order as Node::visit: negative z children, the node, then the rest.
  std::vector<Node*> kids;
  for (auto& c : n->getChildren()) kids.push_back(c.get());
  // Stable, so siblings with equal z keep their child order.
  std::stable_sort(kids.begin(), kids.end(),
                   [](Node* a, Node* b) { return a->getLocalZOrder() < b->getLocalZOrder(); });
  std::size_t i = 0;
  for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) collectDrawOrder(kids[i], order, counter);
  // For leaf children with z -1, 0 and 2 the numbers are 0 for the first, 1 for the node itself,
  // then 2 and 3.
  order[n] = counter++;
  for (; i < kids.size(); ++i) collectDrawOrder(kids[i], order, counter);
}
}  // namespace

std::vector<std::shared_ptr<EventListenerTouchOneByOne>> EventDispatcher::touchListenersFrontToBack(Node* root) {
  purge();
  std::unordered_map<const Node*, int> order;
  int counter = 0;
  if (root) collectDrawOrder(root, order, counter);
  std::vector<std::pair<int, std::shared_ptr<EventListenerTouchOneByOne>>> live;
  for (auto& l : touch_) {
    auto node = l->node_.lock();
    if (!node || l->removed_ || !l->enabled_ || !node->isRunning() || !node->isVisibleInTree()) continue;
    auto it = order.find(node.get());
    // Nodes outside root's tree have no number and get no touches; a null root therefore gives an
    // empty list.
    if (it == order.end()) continue;
    live.emplace_back(it->second, l);
  }
  // Highest number first means front-most first. Listeners on the same node stay in the order they
  // were attached.
  std::stable_sort(live.begin(), live.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::shared_ptr<EventListenerTouchOneByOne>> listeners;
  listeners.reserve(live.size());
  for (auto& [_, l] : live) listeners.push_back(std::move(l));
  return listeners;
}

void EventDispatcher::touchBegan(Touch& touch, Node* root) {
  const auto live = touchListenersFrontToBack(root);
  ++dispatchDepth_;
  auto& claimers = claims_[touch.id];
  // Drops claims left over from an earlier touch with the same id.
  claimers.clear();
  for (auto& l : live) {
    if (l->removed_ || !l->onTouchBegan) continue;
    bool claimed = false;
    // claimed stays false if the callback throws, so a failing listener does not take the touch.
    invokeGuarded([&, &l = l] { claimed = l->onTouchBegan(touch); });
    if (claimed) {
      claimers.push_back(l);
      // A claimer that does not swallow lets the touch travel on, so several listeners can claim
      // the same one.
      if (l->swallow_) break;
    }
  }
  --dispatchDepth_;
  purge();
}

void EventDispatcher::touchMoved(Touch& touch) {
  auto it = claims_.find(touch.id);
  if (it == claims_.end()) return;
  // Copied because a callback may end this touch, which erases the entry that it points to.
  auto claimers = it->second;
  ++dispatchDepth_;
  for (auto& w : claimers) {
    // The lock also keeps the listener alive while its callback runs.
    auto l = w.lock();
    if (!l || l->removed_ || l->node_.expired()) continue;
    if (l->onTouchMoved) invokeGuarded([&] { l->onTouchMoved(touch); });
  }
  --dispatchDepth_;
  purge();
}

void EventDispatcher::endTouch(Touch& touch, bool cancelled) {
  auto it = claims_.find(touch.id);
  if (it == claims_.end()) return;
  // Taken out before any callback runs, so a new touch begun from one under the same id gets its
  // own record, which is not erased here.
  auto claimers = std::move(it->second);
  claims_.erase(it);
  ++dispatchDepth_;
  for (auto& w : claimers) {
    auto l = w.lock();
    if (!l || l->removed_ || l->node_.expired()) continue;
    auto& cb = cancelled ? l->onTouchCancelled : l->onTouchEnded;
    if (cb) invokeGuarded([&] { cb(touch); });
  }
  --dispatchDepth_;
  purge();
}

void EventDispatcher::touchEnded(Touch& touch) { endTouch(touch, false); }
void EventDispatcher::touchCancelled(Touch& touch) { endTouch(touch, true); }

}  // namespace engine
