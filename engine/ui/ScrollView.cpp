/*
 * Scrolls a container vertically under one touch at a time and lets it run on after release. The
 * container's position is the only record of the scroll offset, and drags, glides and size changes
 * all go through setContentOffset(), which clamps y. A touch passes through began, moved and
 * ended; the end may schedule glide() under kGlideKey, and the next accepted touch stops it.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EventDispatcher.h"
#include "engine/render/ScreenServices.h"
#include "engine/ui/Clip.h"

namespace engine {
namespace {
const char* const kGlideKey = "scrollGlide";
}  // namespace

std::shared_ptr<ScrollView> ScrollView::create(Size viewSize) {
  auto v = std::make_shared<ScrollView>();
  v->container_ = Node::create();
  // The container has to exist before setContainerSize(), which uses it unchecked, while
  // setViewSize() can do without it.
  v->addChild(v->container_);
  v->setViewSize(viewSize);
  v->setContainerSize(viewSize);
  v->listen();
  return v;
}

void ScrollView::setViewSize(Size s) {
  setContentSize(s);
  if (container_) setContentOffset(getContentOffset());
}

void ScrollView::setContainerSize(Size s) {
  container_->setContentSize(s);
  setContentOffset(getContentOffset());
}

Vec2 ScrollView::minContainerOffset() const {
  // A view 400 high over content 1000 high gives -600. Content shorter than the view gives 0, so
  // both limits meet and nothing scrolls, and the lower limit never exceeds the upper one, as
  // std::clamp requires.
  return {0, std::min(0.0f, getContentSize().height - container_->getContentSize().height)};
}

Vec2 ScrollView::maxContainerOffset() const { return {0, 0}; }

float ScrollView::clampY(float y) const { return std::clamp(y, minContainerOffset().y, maxContainerOffset().y); }

void ScrollView::setContentOffset(Vec2 offset) { container_->setPosition(offset.x, clampY(offset.y)); }

bool ScrollView::isGliding() const { return isScheduled(kGlideKey); }

bool ScrollView::isInsideView(Vec2 world) const {
  Vec2 p = convertToNodeSpace(world);
  Size s = getContentSize();
  return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
}

void ScrollView::listen() {
  auto* screen = ScreenServices::current();
  if (!screen) return;
  listener_ = makeTouchForwarder(this);
  screen->events->addEventListenerWithSceneGraphPriority(listener_, self());
}

bool ScrollView::onTouchBegan(Touch& t) {
  // While one touch is held, a second is refused, so the drag state belongs to a single finger.
  if (touching_ || !isInsideView(t.location)) return false;
  stopGliding();
  touching_ = true;
  dragged_ = false;
  velocity_ = 0;
  lastMoveTime_ = ScreenServices::current()->totalTime;
  return true;
}

void ScrollView::onTouchMoved(Touch& t) {
  if (!touching_) return;
  // Touch points are in world units; the content moves in this node's frame.
  float dy = convertToNodeSpace(t.location).y - convertToNodeSpace(t.previousLocation).y;
  // Measured from the start of the touch, so slow movement in small steps still adds up to a drag.
  if (!dragged_ && std::fabs(convertToNodeSpace(t.location).y - convertToNodeSpace(t.startLocation).y) < kDragThreshold)
    return;
  if (!dragged_) {
    dragged_ = true;
    // The first step makes up for the distance held back: moves of 4 and then 8 units scroll
    // nothing, then 12.
    dy = convertToNodeSpace(t.location).y - convertToNodeSpace(t.startLocation).y;
  }
  // The speed is taken from how far the clamped offset really moved, so pushing against a limit
  // builds up none.
  Vec2 before = getContentOffset();
  setContentOffset({before.x, before.y + dy});
  double now = ScreenServices::current()->totalTime;
  double elapsed = now - lastMoveTime_;
  // Several moves in one frame add up; a fresh frame starts a new reading.
  if (elapsed > 0)
    velocity_ = static_cast<float>((getContentOffset().y - before.y) / std::max(elapsed, 1.0 / 60));
  else
    velocity_ += (getContentOffset().y - before.y) * 60;
  lastMoveTime_ = now;
}

void ScrollView::onTouchEnded(Touch&) {
  if (!touching_) return;
  touching_ = false;
  // A finger that rested before lifting throws nothing.
  if (ScreenServices::current()->totalTime - lastMoveTime_ > 0.1) velocity_ = 0;
  if (dragged_ && std::fabs(velocity_) > kGlideStopSpeed) schedule([this](float dt) { glide(dt); }, kGlideKey);
}

void ScrollView::glide(float dt) {
  Vec2 o = getContentOffset();
  setContentOffset({o.x, o.y + velocity_ * dt});
  // Scaling the exponent by dt makes the slowdown independent of the frame rate: a 1/30 s step
  // keeps 0.95 squared, about 0.90.
  velocity_ *= std::pow(kGlideDecay, dt * 60);
  bool atEdge = getContentOffset().y == o.y;
  if (atEdge || std::fabs(velocity_) < kGlideStopSpeed) stopGliding();
}

void ScrollView::stopGliding() {
  velocity_ = 0;
  unschedule(kGlideKey);
}

void ScrollView::visit(Renderer& renderer, const Affine& parentToWorld, float parentAlpha) {
  ClipScope clip(renderer, *this, parentToWorld);
  Node::visit(renderer, parentToWorld, parentAlpha);
}

}  // namespace engine
