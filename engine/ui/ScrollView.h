#pragma once
#include <memory>

#include "engine/core/Node.h"

namespace engine {

class EventListenerTouchOneByOne;
struct Touch;

// A vertically scrolling window onto an inner container. The node's content size is the view;
// the container holds the rows, and its position is the content offset, kept between
// minContainerOffset() (the top of the content at the top of the view) and maxContainerOffset()
// (its bottom at the bottom). A drag moves the content; on release it glides on and slows down.
// Everything outside the view is clipped.
class ScrollView : public Node {
 public:
  static std::shared_ptr<ScrollView> create(Size viewSize);
  const char* className() const override { return "ScrollView"; }

  const std::shared_ptr<Node>& getContainer() const { return container_; }
  void setViewSize(Size s);
  Size getViewSize() const { return getContentSize(); }
  void setContainerSize(Size s);
  Size getContainerSize() const { return container_->getContentSize(); }

  void setContentOffset(Vec2 offset);
  Vec2 getContentOffset() const { return container_->getPosition(); }
  Vec2 minContainerOffset() const;
  Vec2 maxContainerOffset() const;

  // True while a touch drags the content, and after such a touch until the next one begins,
  // so that buttons inside know the touch was a drag and not a tap.
  bool isDragging() const { return dragged_; }
  bool isGliding() const;
  bool isInsideView(Vec2 world) const;

  void visit(Renderer& renderer, const Affine& parentToWorld, float parentAlpha) override;

  // Movement below this (design units) is still a tap.
  static constexpr float kDragThreshold = 10;
  // Share of the glide speed kept after each 1/60 s.
  static constexpr float kGlideDecay = 0.95f;
  // A glide ends once it moves less than half a unit a frame (units per second): slower than
  // that nobody sees it move, and a tap would only stop it instead of pressing.
  static constexpr float kGlideStopSpeed = 30;

 private:
  template <class Handler>
  friend std::shared_ptr<EventListenerTouchOneByOne> makeTouchForwarder(Handler* h);
  void listen();
  bool onTouchBegan(Touch& t);
  void onTouchMoved(Touch& t);
  void onTouchEnded(Touch& t);
  void onTouchCancelled(Touch& t) { onTouchEnded(t); }
  void glide(float dt);
  void stopGliding();
  float clampY(float y) const;

  std::shared_ptr<Node> container_;
  std::shared_ptr<EventListenerTouchOneByOne> listener_;
  bool touching_ = false;
  bool dragged_ = false;
  float velocity_ = 0;  // units per second, y
  double lastMoveTime_ = 0;
};

}  // namespace engine
