/*
 * Runs timed and instant actions on nodes and combines them. startWithTarget() readies an action
 * and notes the node's state where needed; step(dt) then moves it on and returns the time it did
 * not use. ActionInterval turns elapsed time into a fraction up to 1 for update(), while Sequence
 * and the repeats pass unused time to the next part or round. A part may stop its container or
 * remove the node, so the containers check for that as they go. ActionManager steps the running
 * nodes it tracks on each update.
 */
#include "engine/core/Action.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ErrorHandler.h"
#include "engine/core/ExactMath.h"
#include "engine/core/Node.h"

namespace engine {

void Action::startWithTarget(Node* target) {
  target_ = target;
  done_ = false;
}

void ActionInterval::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  elapsed_ = 0;
}

float ActionInterval::step(float dt) {
  if (done_) return dt;
  elapsed_ += dt;
  float t = duration_ <= 0 ? 1.0f : std::min(1.0f, elapsed_ / duration_);
  update(t);
  if (elapsed_ >= duration_) {
    done_ = true;
    // With a duration of 0.25, 0.2 already elapsed and a dt of 0.1, update() gets 1 and 0.05 is
    // handed back.
    return elapsed_ - std::max(0.0f, duration_);
  }
  return 0;
}

float ActionInstant::step(float dt) {
  if (!done_) {
    done_ = true;
    execute();
  }
  return dt;
}

std::shared_ptr<MoveBy> MoveBy::create(float d, Vec2 delta) { return std::make_shared<MoveBy>(d, delta); }
void MoveBy::startWithTarget(Node* t) {
  ActionInterval::startWithTarget(t);
  start_ = previous_ = t->getPosition();
}
void MoveBy::update(float t) {
  // Relative to where the node is now, so another mover on the same node adds up.
  Vec2 now = target_->getPosition();
  // Halfway through a move of 100 from 0 the node is at 50; if something else pushes it to 60, the
  // start becomes 10 and the move ends at 110.
  start_ = start_ + (now - previous_);
  Vec2 p = start_ + delta_ * t;
  target_->setPosition(p);
  previous_ = p;
}

std::shared_ptr<MoveTo> MoveTo::create(float d, Vec2 to) { return std::make_shared<MoveTo>(d, to); }
void MoveTo::startWithTarget(Node* t) {
  MoveBy::startWithTarget(t);
  // The distance is fixed here, so a push from another mover also shifts the end point away from
  // to_.
  delta_ = to_ - t->getPosition();
}

std::shared_ptr<RotateBy> RotateBy::create(float d, float deg) { return std::make_shared<RotateBy>(d, deg); }
void RotateBy::startWithTarget(Node* t) {
  ActionInterval::startWithTarget(t);
  start_ = t->getRotation();
}
void RotateBy::update(float t) { target_->setRotation(start_ + delta_ * t); }

std::shared_ptr<RotateTo> RotateTo::create(float d, float deg) { return std::make_shared<RotateTo>(d, deg); }
void RotateTo::startWithTarget(Node* t) {
  RotateBy::startWithTarget(t);
  // The plain difference, not the shorter way round: going from 350 to 10 turns back by 340.
  delta_ = to_ - start_;
}

std::shared_ptr<ScaleTo> ScaleTo::create(float d, float s) { return std::make_shared<ScaleTo>(d, s, s); }
std::shared_ptr<ScaleTo> ScaleTo::create(float d, float sx, float sy) { return std::make_shared<ScaleTo>(d, sx, sy); }
void ScaleTo::startWithTarget(Node* t) {
  ActionInterval::startWithTarget(t);
  startX_ = t->getScaleX();
  startY_ = t->getScaleY();
}
void ScaleTo::update(float t) {
  target_->setScaleX(startX_ + (endX_ - startX_) * t);
  target_->setScaleY(startY_ + (endY_ - startY_) * t);
}

std::shared_ptr<FadeTo> FadeTo::create(float d, float o) { return std::make_shared<FadeTo>(d, o); }
void FadeTo::startWithTarget(Node* t) {
  ActionInterval::startWithTarget(t);
  from_ = t->getOpacity();
}
void FadeTo::update(float t) { target_->setOpacity(from_ + (to_ - from_) * t); }

std::shared_ptr<TintTo> TintTo::create(float d, Color3B to) { return std::make_shared<TintTo>(d, to); }
void TintTo::startWithTarget(Node* t) {
  ActionInterval::startWithTarget(t);
  from_ = t->getColor();
}
void TintTo::update(float t) {
  auto mix = [t](unsigned char a, unsigned char b) { return static_cast<unsigned char>(std::lround(a + (b - a) * t)); };
  target_->setColor({mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b)});
}

std::shared_ptr<DelayTime> DelayTime::create(float d) { return std::make_shared<DelayTime>(d); }

std::shared_ptr<BezierTo> BezierTo::create(float d, Vec2 c1, Vec2 c2, Vec2 e) {
  return std::make_shared<BezierTo>(d, c1, c2, e);
}
void BezierTo::startWithTarget(Node* t) {
  ActionInterval::startWithTarget(t);
  start_ = t->getPosition();
}
void BezierTo::update(float t) {
  float u = 1 - t;
  // The control points and the end are positions, not offsets from the start. At t = 0.5 the four
  // weights are 1/8, 3/8, 3/8 and 1/8.
  Vec2 p = start_ * (u * u * u) + c1_ * (3 * u * u * t) + c2_ * (3 * u * t * t) + end_ * (t * t * t);
  target_->setPosition(p);
}

std::shared_ptr<EaseSineIn> EaseSineIn::create(std::shared_ptr<ActionInterval> inner) {
  return std::make_shared<EaseSineIn>(std::move(inner));
}
// The base is built before inner_, so the duration is read before the pointer is moved from. inner
// must not be null.
EaseSineIn::EaseSineIn(std::shared_ptr<ActionInterval> inner)
    : ActionInterval(inner->getDuration()), inner_(std::move(inner)) {}
void EaseSineIn::startWithTarget(Node* t) {
  ActionInterval::startWithTarget(t);
  inner_->startWithTarget(t);
}
// Only the inner update() is driven, not its step(). The start is slow: half the time gives about
// 0.29 of the way.
void EaseSineIn::update(float t) { inner_->update(1.0f - exact::cos(t * kPi / 2)); }

std::shared_ptr<CallFunc> CallFunc::create(std::function<void()> fn) {
  return std::make_shared<CallFunc>(std::move(fn));
}
void CallFunc::execute() {
  if (fn_) invokeGuarded(fn_);
}
void Show::execute() { target_->setVisible(true); }
void Hide::execute() { target_->setVisible(false); }
void RemoveSelf::execute() { target_->removeFromParent(); }

std::shared_ptr<Sequence> Sequence::create(std::vector<ActionPtr> actions) {
  return std::make_shared<Sequence>(std::move(actions));
}
void Sequence::startWithTarget(Node* t) {
  Action::startWithTarget(t);
  index_ = 0;
  // Later parts start when their turn comes, so they read the node's state as the earlier ones
  // left it.
  if (!actions_.empty()) actions_[0]->startWithTarget(t);
}
// With two parts of 0.1 and a dt of 0.15, the first hands back 0.05 and the second uses it in the
// same call.
float Sequence::step(float dt) {
  while (index_ < actions_.size()) {
    if (stopped_) return 0;
    float left = actions_[index_]->step(dt);
    if (!actions_[index_]->isDone()) return 0;
    dt = left;
    ++index_;
    // A callback may have removed the target or stopped us.
    if (stopped_ || !target_) return 0;
    if (index_ < actions_.size()) actions_[index_]->startWithTarget(target_);
  }
  done_ = true;
  return dt;
}
float Sequence::getDuration() const {
  float d = 0;
  for (auto& a : actions_) d += a->getDuration();
  return d;
}

std::shared_ptr<Spawn> Spawn::create(std::vector<ActionPtr> actions) {
  return std::make_shared<Spawn>(std::move(actions));
}
void Spawn::startWithTarget(Node* t) {
  Action::startWithTarget(t);
  for (auto& a : actions_) a->startWithTarget(t);
}
float Spawn::step(float dt) {
  // The part that ends last decides: fresh parts of 0.1 and 0.3 with a dt of 0.5 hand back 0.4 and
  // 0.2, so 0.2 is returned.
  float leftover = dt;
  bool all = true;
  for (auto& a : actions_) {
    if (stopped_) return 0;
    if (a->isDone()) continue;
    float left = a->step(dt);
    if (a->isDone())
      leftover = std::min(leftover, left);
    else
      all = false;
  }
  if (!all) return 0;
  done_ = true;
  return leftover;
}
float Spawn::getDuration() const {
  float d = 0;
  for (auto& a : actions_) d = std::max(d, a->getDuration());
  return d;
}

std::shared_ptr<Repeat> Repeat::create(ActionPtr a, int times) { return std::make_shared<Repeat>(std::move(a), times); }
void Repeat::startWithTarget(Node* t) {
  Action::startWithTarget(t);
  count_ = 0;
  if (times_ > 0)
    inner_->startWithTarget(t);
  else
    done_ = true;
}
float Repeat::step(float dt) {
  while (count_ < times_) {
    float left = inner_->step(dt);
    if (!inner_->isDone() || stopped_ || !target_) return 0;
    dt = left;
    if (++count_ < times_) inner_->startWithTarget(target_);
  }
  done_ = true;
  return dt;
}

std::shared_ptr<RepeatForever> RepeatForever::create(ActionPtr a) {
  return std::make_shared<RepeatForever>(std::move(a));
}
void RepeatForever::startWithTarget(Node* t) {
  Action::startWithTarget(t);
  inner_->startWithTarget(t);
}
float RepeatForever::step(float dt) {
  // Bounded so an action of no duration cannot spin the frame.
  for (int i = 0; i < 64; ++i) {
    float left = inner_->step(dt);
    if (!inner_->isDone() || stopped_ || !target_) return 0;
    inner_->startWithTarget(target_);
    if (left <= 0) return 0;
    dt = left;
  }
  return 0;
}

// The weak reference beside the address tells a live node from a new one that was given a dead
// node's address.
void ActionManager::track(const std::shared_ptr<Node>& node) {
  for (const auto& t : nodes_)
    if (t.node == node.get() && !t.ref.expired()) return;
  nodes_.push_back({node, node.get()});
}

void ActionManager::update(float dt) {
  // Nodes tracked during this update wait for the next one; none leaves the list before the sweep.
  const std::size_t count = nodes_.size();
  // Goes by index because an action may track another node, and the push can move the vector's
  // storage.
  for (std::size_t i = 0; i < count; ++i) {
    Node* node = nodes_[i].ref.expired() ? nullptr : nodes_[i].node;
    if (node && node->isRunning()) node->stepActions(dt);
  }
  // The expired test comes first so that a dead node's pointer is not followed. A node whose
  // actions have run out is dropped and must be tracked again.
  std::erase_if(nodes_, [](const Tracked& t) { return t.ref.expired() || t.node->getNumberOfRunningActions() == 0; });
}

}  // namespace engine
