/*
 * Describes changes to a Node spread over time as objects fed with frame time. Intervals implement
 * update(t), instants implement execute(), and containers hold other actions as ActionPtr; since
 * containers are actions too, they nest freely. startWithTarget hands over the node and has to
 * come before step(), because target_ starts out null. ActionManager sits at the top: it tracks
 * nodes through weak references and passes each frame's time on to the running ones. Progress
 * lives inside the action objects, so one instance cannot serve two targets at the same time.
 */
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

class Node;

// An action changes its target over time. step() feeds it time and returns the part of dt it did
// not need once it is done, so a Sequence hands the rest to the next action in the same frame.
class Action : public std::enable_shared_from_this<Action> {
 public:
  virtual ~Action() = default;
  virtual void startWithTarget(Node* target);
  // With 0.1 left to run and a dt of 0.25, a finishing action returns 0.15; returning too much or
  // too little would make a chain of actions drift from the clock.
  virtual float step(float dt) = 0;
  virtual bool isDone() const { return done_; }
  // Instants keep this 0, and so does RepeatForever, so a duration of 0 does not prove that an
  // action ends at once.
  virtual float getDuration() const { return 0; }
  // Only sets state: done_ stays as it was, so isDone() can still be false for a stopped action
  // and the code that steps it has to look at isStopped() as well. getTarget() is null from here
  // on, which matters to an action stopped from within its own callback.
  void stop() {
    stopped_ = true;
    target_ = nullptr;
  }
  bool isStopped() const { return stopped_; }
  Node* getTarget() const { return target_; }
  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }

 protected:
  // Not owning: it does not keep the node alive.
  Node* target_ = nullptr;
  bool done_ = false;
  bool stopped_ = false;
  int tag_ = -1;
};

using ActionPtr = std::shared_ptr<Action>;

// An action with a duration whose effect is update(t) for t in 0..1.
class ActionInterval : public Action {
 public:
  explicit ActionInterval(float duration) : duration_(duration) {}
  void startWithTarget(Node* target) override;
  float step(float dt) override;
  float getDuration() const override { return duration_; }
  // Empty rather than pure, so that an interval with no visible effect, such as DelayTime, needs
  // no override.
  virtual void update(float t) {}

 protected:
  float duration_;
  float elapsed_ = 0;
};

class ActionInstant : public Action {
 public:
  float step(float dt) override;
  virtual void execute() = 0;
};

class MoveBy : public ActionInterval {
 public:
  static std::shared_ptr<MoveBy> create(float duration, Vec2 delta);
  MoveBy(float d, Vec2 delta) : ActionInterval(d), delta_(delta) {}
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  Vec2 delta_, start_, previous_;
};

// Reuses MoveBy's motion. The constructor passes an empty delta because the distance depends on
// where the target stands when the action starts, which is not known at creation.
class MoveTo : public MoveBy {
 public:
  static std::shared_ptr<MoveTo> create(float duration, Vec2 to);
  MoveTo(float d, Vec2 to) : MoveBy(d, {}), to_(to) {}
  void startWithTarget(Node* target) override;

 private:
  Vec2 to_;
};

class RotateBy : public ActionInterval {
 public:
  static std::shared_ptr<RotateBy> create(float duration, float degrees);
  RotateBy(float d, float deg) : ActionInterval(d), delta_(deg) {}
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  float delta_, start_ = 0;
};

// Stands to RotateBy as MoveTo does to MoveBy: the turn is passed as 0 at construction, and only
// the final angle in to_ is known by then.
class RotateTo : public RotateBy {
 public:
  static std::shared_ptr<RotateTo> create(float duration, float degrees);
  RotateTo(float d, float deg) : RotateBy(d, 0), to_(deg) {}
  void startWithTarget(Node* target) override;

 private:
  float to_;
};

class ScaleTo : public ActionInterval {
 public:
  static std::shared_ptr<ScaleTo> create(float duration, float scale);
  static std::shared_ptr<ScaleTo> create(float duration, float sx, float sy);
  ScaleTo(float d, float sx, float sy) : ActionInterval(d), endX_(sx), endY_(sy) {}
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  float endX_, endY_, startX_ = 1, startY_ = 1;
};

class FadeTo : public ActionInterval {
 public:
  static std::shared_ptr<FadeTo> create(float duration, float opacity);
  FadeTo(float d, float o) : ActionInterval(d), to_(o) {}
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  float to_, from_ = 255;
};

// FadeIn and FadeOut are just factories. What they return is a plain FadeTo heading for 255 or 0,
// the two ends of the opacity scale, so no object of type FadeIn ever runs.
struct FadeIn {
  static std::shared_ptr<FadeTo> create(float duration) { return FadeTo::create(duration, 255); }
};
struct FadeOut {
  static std::shared_ptr<FadeTo> create(float duration) { return FadeTo::create(duration, 0); }
};

class TintTo : public ActionInterval {
 public:
  static std::shared_ptr<TintTo> create(float duration, Color3B to);
  TintTo(float d, Color3B to) : ActionInterval(d), to_(to) {}
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  Color3B to_, from_;
};

class DelayTime : public ActionInterval {
 public:
  static std::shared_ptr<DelayTime> create(float duration);
  using ActionInterval::ActionInterval;
};

// Cubic curve from the target's position through two control points to an end point.
class BezierTo : public ActionInterval {
 public:
  static std::shared_ptr<BezierTo> create(float duration, Vec2 control1, Vec2 control2, Vec2 end);
  BezierTo(float d, Vec2 c1, Vec2 c2, Vec2 e) : ActionInterval(d), c1_(c1), c2_(c2), end_(e) {}
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  Vec2 c1_, c2_, end_, start_;
};

// Is itself an interval, so it fits wherever the inner action would. The inner one must be an
// ActionInterval because only those accept a fraction through update(t); a Sequence or Spawn
// cannot be passed here.
class EaseSineIn : public ActionInterval {
 public:
  static std::shared_ptr<EaseSineIn> create(std::shared_ptr<ActionInterval> inner);
  explicit EaseSineIn(std::shared_ptr<ActionInterval> inner);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  std::shared_ptr<ActionInterval> inner_;
};

class CallFunc : public ActionInstant {
 public:
  static std::shared_ptr<CallFunc> create(std::function<void()> fn);
  explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
  void execute() override;

 private:
  // Whatever the function captures lives as long as this action. Capturing a shared pointer to a
  // node that in turn holds the action would keep both alive.
  std::function<void()> fn_;
};

class Show : public ActionInstant {
 public:
  static std::shared_ptr<Show> create() { return std::make_shared<Show>(); }
  void execute() override;
};

class Hide : public ActionInstant {
 public:
  static std::shared_ptr<Hide> create() { return std::make_shared<Hide>(); }
  void execute() override;
};

// Removes the target from its parent (the target dies at once unless held elsewhere).
class RemoveSelf : public ActionInstant {
 public:
  static std::shared_ptr<RemoveSelf> create() { return std::make_shared<RemoveSelf>(); }
  // Since target_ is a raw pointer, it may dangle once the node has been removed; nothing that
  // runs afterwards may use it unchecked.
  void execute() override;
};

class Sequence : public Action {
 public:
  static std::shared_ptr<Sequence> create(std::vector<ActionPtr> actions);
  explicit Sequence(std::vector<ActionPtr> actions) : actions_(std::move(actions)) {}
  void startWithTarget(Node* target) override;
  float step(float dt) override;
  float getDuration() const override;

 private:
  std::vector<ActionPtr> actions_;
  // Position in actions_ of the child whose turn it is.
  std::size_t index_ = 0;
};

class Spawn : public Action {
 public:
  static std::shared_ptr<Spawn> create(std::vector<ActionPtr> actions);
  explicit Spawn(std::vector<ActionPtr> actions) : actions_(std::move(actions)) {}
  void startWithTarget(Node* target) override;
  float step(float dt) override;
  float getDuration() const override;

 private:
  std::vector<ActionPtr> actions_;
};

class Repeat : public Action {
 public:
  static std::shared_ptr<Repeat> create(ActionPtr action, int times);
  Repeat(ActionPtr a, int times) : inner_(std::move(a)), times_(times) {}
  void startWithTarget(Node* target) override;
  float step(float dt) override;
  // Reads inner_ without a check, so the action must not be null. An inner duration of 0.5
  // repeated 3 times gives 1.5.
  float getDuration() const override { return inner_->getDuration() * times_; }

 private:
  ActionPtr inner_;
  int times_;
  int count_ = 0;
};

class RepeatForever : public Action {
 public:
  static std::shared_ptr<RepeatForever> create(ActionPtr action);
  explicit RepeatForever(ActionPtr a) : inner_(std::move(a)) {}
  void startWithTarget(Node* target) override;
  float step(float dt) override;
  // Code that waits for isDone() would wait forever; ending this action takes stop().
  bool isDone() const override { return false; }

 private:
  ActionPtr inner_;
};

// Steps the actions of every running node once per frame, after the timers.
class ActionManager {
 public:
  void track(const std::shared_ptr<Node>& node);
  void update(float dt);

 private:
  // The raw pointer is used only while the weak one has not expired: a node is stepped without
  // taking a reference (it keeps itself alive while its actions run).
  struct Tracked {
    // Test this before touching node. The address alone proves nothing, as a new node may be
    // allocated where a dead one was.
    std::weak_ptr<Node> ref;
    Node* node;
  };
  std::vector<Tracked> nodes_;
};

}  // namespace engine
