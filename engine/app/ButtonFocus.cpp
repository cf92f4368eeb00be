/*
 * Moves a focus mark among the buttons of the running scene and turns key presses into activations
 * or taps. The buttons are not cached: they are scanned from the touch listeners when needed, and
 * the focused button, the pressed one and the mark are held weakly, since a scene change can
 * destroy them. move and pressDown choose or hold a button, pressUp acts on it, and update repairs
 * a lost focus and puts the mark back in place.
 */
#include "engine/app/ButtonFocus.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/app/Director.h"
#include "engine/app/Scene.h"
#include "engine/core/Action.h"
#include "engine/core/EventDispatcher.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/ScrollView.h"

namespace engine {
namespace {
constexpr float kMarkMargin = 14;
constexpr const char* kMarkName = "buttonFocusMark";

Vec2 centreOf(const Node& target) {
  const Rect box = target.getWorldBoundingBox();
  return {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
}

// Unit steps with y growing upward. Right takes the default; inDirection deals with Next and
// Previous before it asks for a direction.
Vec2 directionOf(ButtonFocus::Move move) {
  switch (move) {
    case ButtonFocus::Move::Up: return {0, 1};
    case ButtonFocus::Move::Down: return {0, -1};
    case ButtonFocus::Move::Left: return {-1, 0};
    default: return {1, 0};
  }
}

// Reading order: rows from the top (buttons whose centres lie within half a button of each other
// share a row), each from the left.
bool readsBefore(const std::shared_ptr<Node>& a, const std::shared_ptr<Node>& b) {
  const Vec2 pa = centreOf(*a), pb = centreOf(*b);
  // Heights 40 and 60 give a tolerance of 20, so centres at y 300 and 315 share a row and x
  // decides.
  const float rowTolerance = std::min(a->getWorldBoundingBox().size.height, b->getWorldBoundingBox().size.height) / 2;
  if (std::fabs(pa.y - pb.y) > rowTolerance) return pa.y > pb.y;
  return pa.x < pb.x;
}
}  // namespace

ButtonFocus::ButtonFocus(std::string markPicture, std::function<void(Vec2)> tap)
    : markPicture_(std::move(markPicture)), tap_(std::move(tap)) {}

// The mark is a child of the scene, which may outlive this object, so it has to be taken out here.
ButtonFocus::~ButtonFocus() {
  if (auto mark = mark_.lock()) mark->removeFromParent();
}

ButtonFocus::Scan ButtonFocus::scan() const {
  Scan found;
  auto* director = Director::get();
  if (!director || !director->getRunningScene()) return found;
  for (const auto& listener :
       director->getEventDispatcher().touchListenersFrontToBack(director->getRunningScene().get())) {
    auto node = listener->node();
    if (auto* menu = dynamic_cast<Menu*>(node.get())) {
      auto items = menu->pressableItems();
      found.buttons.insert(found.buttons.end(), items.begin(), items.end());
    }
    if (auto list = std::dynamic_pointer_cast<ScrollView>(node)) found.lists.push_back(std::move(list));
    if (auto field = std::dynamic_pointer_cast<EditBox>(node); field && field->isVisibleInTree())
      found.buttons.push_back(std::move(field));
    // Tested after the node's own buttons are collected, so a blocking layer keeps its buttons
    // while those behind it are left out.
    if (listener->blocksBelow()) {
      found.modal = true;
      break;
    }
  }
  return found;
}

bool ButtonFocus::modalInFront() { return scan().modal; }

// Null for an empty list; on equal distances the earlier button wins.
std::shared_ptr<Node> ButtonFocus::nearestTo(Vec2 point, const std::vector<std::shared_ptr<Node>>& buttons) {
  std::shared_ptr<Node> best;
  float bestDistance = 0;
  for (const auto& b : buttons) {
    const Vec2 c = centreOf(*b);
    const float d = std::hypot(c.x - point.x, c.y - point.y);
    if (!best || d < bestDistance) best = b, bestDistance = d;
  }
  return best;
}

// Needs a non-empty list, and for the four directions a focused button that is still alive; move
// checks both first.
std::shared_ptr<Node> ButtonFocus::inDirection(Move move, const std::vector<std::shared_ptr<Node>>& buttons) const {
  auto current = focused_.lock();
  if (move == Move::Next || move == Move::Previous) {
    auto order = buttons;
    std::stable_sort(order.begin(), order.end(), readsBefore);
    auto at = std::find(order.begin(), order.end(), current);
    if (at == order.end()) return order.front();
    const auto i = static_cast<std::size_t>(at - order.begin());
    const std::size_t n = order.size();
    // Adding n before subtracting keeps the unsigned index from wrapping below zero: with 4
    // buttons, Previous from 0 gives (0 + 4 - 1) % 4 = 3.
    return order[move == Move::Next ? (i + 1) % n : (i + n - 1) % n];
  }
  // The nearest button ahead within a wide cone, a sideways step counting double so that a move
  // keeps to its row or column where it can.
  const Vec2 from = centreOf(*current), d = directionOf(move);
  std::shared_ptr<Node> best;
  float bestScore = 0;
  for (const auto& b : buttons) {
    if (b == current) continue;
    const Vec2 c = centreOf(*b);
    const float ahead = (c.x - from.x) * d.x + (c.y - from.y) * d.y;
    const float aside = std::fabs((c.x - from.x) * d.y - (c.y - from.y) * d.x);
    // Moving Right from (0, 0), a button at (100, 0) scores 100 and beats a nearer one at (60,
    // 30), which scores 60 + 2 * 30 = 120; one at (20, 50) is outside the cone, as 50 > 40.
    if (ahead <= 1 || aside > 2 * ahead) continue;
    const float score = ahead + 2 * aside;
    if (!best || score < bestScore) best = b, bestScore = score;
  }
  return best;
}

void ButtonFocus::move(Move move) {
  const Scan found = scan();
  const bool vertical = move == Move::Up || move == Move::Down;
  auto current = focused_.lock();
  const bool reachable =
      current && std::find(found.buttons.begin(), found.buttons.end(), current) != found.buttons.end();
  if (found.buttons.empty()) {
    if (vertical && !found.lists.empty()) scrollAPage(*found.lists.front(), move);
    return;
  }
  // With the mark hidden or its button out of reach there is nothing to step from, so the
  // direction is ignored.
  if (!shown_ || !reachable) {
    const Size screen = Director::get()->getVisibleSize();
    focus(nearestTo({screen.width / 2, screen.height / 2}, found.buttons));
  } else if (auto next = inDirection(move, found.buttons)) {
    focus(next);
  } else if (vertical && !found.lists.empty()) {
    scrollAPage(*found.lists.front(), move);
  }
  shown_ = true;
  placeMark();
}

void ButtonFocus::scrollAPage(ScrollView& list, Move move) {
  // Most of a page, so that the row at the edge stays in sight.
  const float page = list.getViewSize().height * 0.8f;
  Vec2 offset = list.getContentOffset();
  // A larger offset lifts the content and brings lower rows into view; a view 300 high moves by
  // 240.
  offset.y += move == Move::Down ? page : -page;
  list.setContentOffset(offset);
}

namespace {
// Does nothing for null or a text field, so callers need not check.
void release(const std::shared_ptr<Node>& held) {
  if (auto* item = dynamic_cast<MenuItem*>(held.get())) item->unselected();
}
}  // namespace

// Changing the focus cancels a held press: the old button is shown released, and the later pressUp
// finds pressed_ empty.
void ButtonFocus::focus(const std::shared_ptr<Node>& target) {
  if (auto held = pressed_.lock(); held && held != target) release(held);
  pressed_.reset();
  focused_ = target;
  if (target) scrollIntoView(*target);
}

void ButtonFocus::scrollIntoView(Node& target) {
  ScrollView* scroll = nullptr;
  for (Node* p = target.getParent(); p && !scroll; p = p->getParent()) scroll = dynamic_cast<ScrollView*>(p);
  if (!scroll) return;
  const Rect view = scroll->getWorldBoundingBox();
  const Rect box = target.getWorldBoundingBox();
  Vec2 offset = scroll->getContentOffset();
  // With the view's top at 500 and the button's at 540, the offset drops by 40 and the tops meet.
  // A button too tall for the view is lined up by its top.
  if (box.maxY() > view.maxY())
    offset.y -= box.maxY() - view.maxY();
  else if (box.minY() < view.minY())
    offset.y += view.minY() - box.minY();
  // Sorted first because std::clamp needs low to be no greater than high.
  const float low = std::min(scroll->minContainerOffset().y, scroll->maxContainerOffset().y);
  const float high = std::max(scroll->minContainerOffset().y, scroll->maxContainerOffset().y);
  offset.y = std::clamp(offset.y, low, high);
  scroll->setContentOffset(offset);
}

void ButtonFocus::pressDown() {
  const Scan found = scan();
  if (found.buttons.empty()) {
    const Size screen = Director::get()->getVisibleSize();
    if (tap_) tap_({screen.width / 2, screen.height / 2});
    return;
  }
  auto current = focused_.lock();
  // In this state move goes to the button nearest the centre rather than the next one, and
  // pressed_ stays empty, so the release does nothing.
  if (!shown_ || !current || std::find(found.buttons.begin(), found.buttons.end(), current) == found.buttons.end()) {
    move(Move::Next);
    return;
  }
  if (auto* item = dynamic_cast<MenuItem*>(current.get())) item->selected();
  pressed_ = current;
}

void ButtonFocus::pressUp() {
  // The shared pointer keeps the button alive through activate, even if that removes it from the
  // scene.
  auto held = pressed_.lock();
  pressed_.reset();
  if (!held) return;
  release(held);
  // It acts only if a tap could still reach it: the screen may have changed while it was held.
  const Scan found = scan();
  if (held != focused_.lock() || std::find(found.buttons.begin(), found.buttons.end(), held) == found.buttons.end())
    return;
  if (auto* item = dynamic_cast<MenuItem*>(held.get()))
    item->activate();
  else if (tap_)
    tap_(centreOf(*held));
}

// focused_ is kept, but with shown_ false the next move starts again from the screen's centre.
void ButtonFocus::hide() {
  shown_ = false;
  release(pressed_.lock());
  pressed_.reset();
  placeMark();
}

void ButtonFocus::update() {
  if (shown_) {
    const Scan found = scan();
    auto current = focused_.lock();
    if (!found.buttons.empty() &&
        (!current || std::find(found.buttons.begin(), found.buttons.end(), current) == found.buttons.end())) {
      const Size screen = Director::get()->getVisibleSize();
      focus(nearestTo({screen.width / 2, screen.height / 2}, found.buttons));
    } else if (found.buttons.empty()) {
      // shown_ stays true, so the mark comes back by itself once a later scan finds buttons.
      focused_.reset();
    }
  }
  placeMark();
}

void ButtonFocus::placeMark() {
  auto* director = Director::get();
  auto scene = director ? director->getRunningScene() : nullptr;
  auto item = focused_.lock();
  auto mark = mark_.lock();
  if (!shown_ || !item || !scene) {
    if (mark) mark->setVisible(false);
    return;
  }
  // The mark lives in one scene, so a new running scene gets a new mark, with the highest z order
  // to draw it over the scene's other children.
  if (!mark || mark->getParent() != scene.get()) {
    if (mark) mark->removeFromParent();
    mark = Scale9Sprite::create(markPicture_);
    mark->setName(kMarkName);
    mark->runAction(RepeatForever::create(Sequence::create({FadeTo::create(0.5f, 190), FadeTo::create(0.5f, 255)})));
    scene->addChild(mark, INT_MAX);
    mark_ = mark;
  }
  const Rect box = item->getWorldBoundingBox();
  mark->setVisible(true);
  // The margin counts on both sides: a 200 by 80 button gets a mark of 228 by 108.
  mark->setPreferredSize({box.size.width + 2 * kMarkMargin, box.size.height + 2 * kMarkMargin});
  mark->setPosition(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
}

}  // namespace engine
