/*
 * Keeps a tree of nodes, passes running state, transforms and opacity down it, and steps the
 * actions attached to a node. Adding and removing edit the child list and hand the running state
 * to setRunningRecursive. Changes of order or geometry only set a stale flag, and the sort or the
 * matrix is redone when next asked for. Timer calls go to the scheduler in one file-wide services
 * record and do nothing until one is installed. Actions stopped during stepActions leave empty
 * slots, swept once the step ends.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Action.h"
#include "engine/core/ExactMath.h"
#include "engine/core/NodeServices.h"
#include "engine/core/Scheduler.h"

namespace engine {
namespace {
// One counter serves all parents, so of two siblings with equal z the one added later draws on
// top.
unsigned long long nextArrival = 1;
NodeServices services;  // plain static: nodes reach it every frame, no guard wanted
Scheduler* scheduler() { return services.scheduler; }
}  // namespace

NodeServices& NodeServices::current() { return services; }

std::shared_ptr<Node> Node::create() { return std::make_shared<Node>(); }

Node::Node() = default;

Node::~Node() {
  // A child held elsewhere outlives this node, and its raw parent_ would dangle.
  for (auto& c : children_) c->parent_ = nullptr;
  if (auto* s = scheduler()) s->unscheduleAll(this);
}

void Node::addChild(const std::shared_ptr<Node>& child) { addChild(child, child ? child->localZOrder_ : 0); }

void Node::addChild(const std::shared_ptr<Node>& child, int z) { addChild(child, z, child ? child->tag_ : -1); }

void Node::addChild(const std::shared_ptr<Node>& child, int z, int tag) {
  if (!child || child.get() == this) return;
  // Detaching first keeps the child in one list only. Adding it again to the same parent gives it
  // a new arrival number, so it moves in front of siblings of equal z.
  if (child->parent_) child->removeFromParent();
  child->parent_ = this;
  child->localZOrder_ = z;
  child->tag_ = tag;
  child->orderOfArrival_ = nextArrival++;
  children_.push_back(child);
  childrenDirty_ = true;
  if (running_) child->setRunningRecursive(true);
}

void Node::removeChild(const std::shared_ptr<Node>& child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  auto keep = *it;  // the child may die on erase; finish with it first
  children_.erase(it);
  // onExit hooks still see parent_ here, though the node has already left the parent's list.
  if (keep->running_) keep->setRunningRecursive(false);
  keep->parent_ = nullptr;
}

void Node::removeFromParent() {
  if (parent_) parent_->removeChild(shared_from_this());
}

void Node::removeAllChildren() {
  // The list is emptied before any onExit runs, so a hook that changes children_ does not disturb
  // the loop below.
  auto old = std::move(children_);
  children_.clear();
  for (auto& c : old) {
    if (c->running_) c->setRunningRecursive(false);
    c->parent_ = nullptr;
  }
}

std::shared_ptr<Node> Node::getChildByTag(int tag) const {
  for (auto& c : children_)
    if (c->tag_ == tag) return c;
  return nullptr;
}

std::shared_ptr<Node> Node::getChildByName(const std::string& name) const {
  for (auto& c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

const std::vector<std::shared_ptr<Node>>& Node::getChildrenInDrawOrder() {
  sortChildrenIfNeeded();
  return children_;
}

void Node::setLocalZOrder(int z) {
  localZOrder_ = z;
  if (parent_) parent_->childrenDirty_ = true;
}

void Node::sortChildrenIfNeeded() {
  if (!childrenDirty_) return;
  std::stable_sort(children_.begin(), children_.end(), [](const auto& a, const auto& b) {
    if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
    return a->orderOfArrival_ < b->orderOfArrival_;
  });
  childrenDirty_ = false;
}

Affine Node::refreshParentTransform() const {
  // translate(position) * rotate(-rotation, clockwise) * scale * translate(-anchor in points);
  // a node that only moved keeps its rotation and scale (the course moves every tick).
  Affine t = parentTransform_;
  if (linearStale_) {
    float rad = degToRad(rotation_);
    float cs = exact::cos(rad), sn = exact::sin(rad);
    // Rotation 90 with scale 2 gives about a=0, b=-2, c=2, d=0, which turns +x into -y.
    t.a = cs * scaleX_;
    t.b = -sn * scaleX_;
    t.c = sn * scaleY_;
    t.d = cs * scaleY_;
    linearStale_ = false;
  }
  Vec2 ap{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
  // Picks the translation that lands the anchor on position_. With the 90 degree values above,
  // size 100x40 and anchor (0.5, 0.5), ap is (50, 20), so tx = x - 40 and ty = y + 100.
  t.tx = position_.x - (t.a * ap.x + t.c * ap.y);
  t.ty = position_.y - (t.b * ap.x + t.d * ap.y);
  parentTransform_ = t;
  parentTransformStale_ = false;
  return t;
}

Affine Node::nodeToWorldTransform() const {
  Affine t = nodeToParentTransform();
  // Each ancestor multiplies from the left, so a point goes through the nearest frame first and
  // the root's last.
  for (Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
  return t;
}

Vec2 Node::convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }

Vec2 Node::convertToNodeSpace(Vec2 world) const { return nodeToWorldTransform().inverse().apply(world); }

namespace {
Rect boundsThrough(const Affine& t, Size size) {
  Vec2 pts[4] = {t.apply({0, 0}), t.apply({size.width, 0}), t.apply({0, size.height}),
                 t.apply({size.width, size.height})};
  float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
  for (auto& p : pts) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}
}  // namespace

Rect Node::getBoundingBox() const { return boundsThrough(nodeToParentTransform(), contentSize_); }

Rect Node::getWorldBoundingBox() const { return boundsThrough(nodeToWorldTransform(), contentSize_); }

bool Node::isVisibleInTree() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->visible_) return false;
  return true;
}

void Node::onEnter() {}
void Node::onExit() {}

// Entering runs the parent's hook before its children's, leaving runs the children's first.
// running_ is set before onEnter and cleared after onExit, so isRunning() is true inside both
// hooks.
void Node::setRunningRecursive(bool running) {
  // Keep ourselves alive: onExit of a view may drop the last outside reference.
  auto keep = weak_from_this().lock();
  if (running) {
    running_ = true;
    if (physicsBody_) attachBodyToWorld();
    onEnter();
    auto kids = children_;
    for (auto& c : kids) c->setRunningRecursive(true);
  } else {
    auto kids = children_;
    for (auto& c : kids) c->setRunningRecursive(false);
    onExit();
    running_ = false;
  }
}

std::shared_ptr<Action> Node::runAction(const std::shared_ptr<Action>& action) {
  if (!action) return action;
  actions_.push_back(action);
  action->startWithTarget(this);
  if (auto* a = NodeServices::current().actions) a->track(shared_from_this());
  return action;
}

// While the actions are being stepped a removed one leaves an empty slot (swept afterwards), so
// the step goes on over a list that keeps its places; and it lives until the step is over, since
// it may be the one running.
void Node::dropAction(std::shared_ptr<Action>& slot) {
  auto action = std::move(slot);
  action->stop();
  if (steppingActions_) retiredActions_.push_back(std::move(action));
}

void Node::sweepActions() {
  if (!steppingActions_) actions_.erase(std::remove(actions_.begin(), actions_.end(), nullptr), actions_.end());
}

void Node::stopAllActions() {
  for (auto& a : actions_)
    if (a) dropAction(a);
  sweepActions();
}

void Node::stopAction(const std::shared_ptr<Action>& action) {
  auto it = std::find(actions_.begin(), actions_.end(), action);
  // The null test matters during a step: a search for null would match an emptied slot, and
  // dropAction would dereference it.
  if (it == actions_.end() || !action) return;
  dropAction(*it);
  sweepActions();
}

void Node::stopActionByTag(int tag) {
  auto it = std::find_if(actions_.begin(), actions_.end(), [tag](const auto& a) { return a && a->getTag() == tag; });
  if (it == actions_.end()) return;
  dropAction(*it);
  sweepActions();
}

std::size_t Node::getNumberOfRunningActions() const {
  return static_cast<std::size_t>(
      std::count_if(actions_.begin(), actions_.end(), [](const auto& a) { return a != nullptr; }));
}

void Node::stepActions(float dt) {
  auto keep = shared_from_this();
  // Actions started during this step wait for the next one.
  const std::size_t count = actions_.size();
  steppingActions_ = true;
  // Goes by index because a step that calls runAction can grow actions_ and move its storage. The
  // indexes stay valid since sweepActions removes nothing while steppingActions_ is set.
  for (std::size_t i = 0; i < count; ++i) {
    Action* a = actions_[i].get();
    if (!a || a->isStopped()) continue;
    a->step(dt);
    // An action stopped from within its own step has already emptied its slot, so the slot is
    // cleared here only if it still holds this action.
    if (a->isDone() && !a->isStopped() && actions_[i].get() == a) actions_[i] = nullptr;
  }
  // Has to be cleared before sweepActions, which does nothing while the flag is set.
  steppingActions_ = false;
  retiredActions_.clear();
  sweepActions();
}

void Node::schedule(std::function<void(float)> cb, const std::string& key, float interval, int times, float delay) {
  if (auto* s = scheduler()) s->schedule(this, key, std::move(cb), interval, times, delay);
}

void Node::scheduleOnce(std::function<void(float)> cb, const std::string& key, float delay) {
  // Interval 0 with one firing makes the delay the whole wait; a delay of 0 or less fires at the
  // next update in which the node is running.
  schedule(std::move(cb), key, 0, 1, delay);
}

void Node::unschedule(const std::string& key) {
  if (auto* s = scheduler()) s->unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const {
  auto* s = scheduler();
  return s && s->isScheduled(this, key);
}

void Node::unscheduleAllCallbacks() {
  if (auto* s = scheduler()) s->unscheduleAll(this);
}

void Node::visit(Renderer& renderer, const Affine& parentToWorld, float parentAlpha) {
  if (!visible_) return;
  sortChildrenIfNeeded();
  Affine toWorld = parentToWorld * nodeToParentTransform();
  float alpha = parentAlpha * (opacity_ / 255.0f);
  std::size_t i = 0;
  // Both loops share i: children below zero end up behind this node's own drawing and the second
  // loop resumes where this one stopped. That relies on the sort above.
  for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) children_[i]->visit(renderer, toWorld, alpha);
  draw(renderer, toWorld, alpha);
  for (; i < children_.size(); ++i) children_[i]->visit(renderer, toWorld, alpha);
}

}  // namespace engine
