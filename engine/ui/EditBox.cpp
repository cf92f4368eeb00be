/*
 * Touches and keyboard input drive one flag, editing_, which gates the rest. The touch listener
 * calls beginEditing or endEditing; while the box holds the TextInput focus, the receiver methods
 * edit text_ or composing_, layoutText puts both into the label, and notify tells the handler.
 * Committed text and composition stay apart, so getText returns only what was committed.
 */
#include "engine/ui/EditBox.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Characters.h"
#include "engine/core/EventDispatcher.h"
#include "engine/render/ScreenServices.h"
#include "engine/ui/Clip.h"
#include "engine/ui/Label.h"
#include "engine/ui/Scale9Sprite.h"

namespace engine {
namespace {
constexpr float kTextInset = 6;  // from the left edge of the box
const char* const kFontFamily = "Microsoft YaHei";
const char* const kCaretKey = "editCaret";
}  // namespace

std::shared_ptr<EditBox> EditBox::create(Size size, const std::string& backgroundPath) {
  auto box = std::make_shared<EditBox>();
  box->setAnchorPoint({0.5f, 0.5f});
  box->setContentSize(size);
  if (!backgroundPath.empty()) {
    box->background_ = Scale9Sprite::create(backgroundPath);
    box->background_->setPreferredSize(size);
    box->background_->setPosition(size.width / 2, size.height / 2);
    box->addChild(box->background_, -1);
  }
  box->label_ = Label::createWithSystemFont("", kFontFamily, box->fontSize_);
  box->label_->setAnchorPoint({0, 0.5f});
  box->addChild(box->label_);
  box->layoutText();
  box->listen();
  return box;
}

EditBox::~EditBox() {
  // Never leave the keyboard pointing at a dead box.
  if (TextInput::focused() == this) TextInput::focus(nullptr);
}

// Without a current screen no listener is made, and editing can then only be started by calling
// beginEditing.
void EditBox::listen() {
  auto* screen = ScreenServices::current();
  if (!screen) return;
  listener_ = EventListenerTouchOneByOne::create();
  listener_->setSwallowTouches(false);
  // Every touch is seen (not claimed unless inside) so that a tap elsewhere ends editing.
  listener_->onTouchBegan = [this](Touch& t) {
    bool inside = hitTest(t.location);
    if (!inside && editing_) endEditing();
    return inside;
  };
  listener_->onTouchEnded = [this](Touch& t) {
    if (hitTest(t.location) && !editing_) beginEditing();
  };
  screen->events->addEventListenerWithSceneGraphPriority(listener_, self());
}

bool EditBox::hitTest(Vec2 world) const {
  Vec2 p = convertToNodeSpace(world);
  Size s = getContentSize();
  return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
}

// Neither applies maxLength_ nor notifies, so a handler may call it from Changed without being
// called again.
void EditBox::setText(const std::string& utf8) {
  text_ = utf8;
  layoutText();
}

void EditBox::setFontSize(float size) {
  fontSize_ = size;
  // The font size is fixed when a label is created, so a new label replaces the old one, which is
  // held here until its colour has been copied and it has left the children. layoutText then adds
  // back any composition.
  auto old = label_;
  label_ = Label::createWithSystemFont(text_, kFontFamily, size);
  label_->setAnchorPoint({0, 0.5f});
  label_->setColor(old->getColor());
  removeChild(old);
  addChild(label_);
  layoutText();
}

void EditBox::setFontColor(Color3B c) { label_->setColor(c); }

void EditBox::layoutText() {
  label_->setString(text_ + composing_);
  // With a box 200 wide the text has 188 of room. A label 250 wide overflows by 62 and is placed
  // at x = -56, so its right end lies at 194, one inset from the edge.
  Size s = getContentSize();
  // Long text shows its end, where the caret is.
  float overflow = std::max(0.0f, label_->getContentSize().width - (s.width - 2 * kTextInset));
  label_->setPosition(kTextInset - overflow, s.height / 2);
}

void EditBox::notify(Event e) {
  if (handler_) handler_(e, *this);
}

void EditBox::beginEditing() {
  if (editing_) return;
  editing_ = true;
  // Zero starts the caret in its visible half, since draw shows it while the fraction of the
  // second is below 0.5.
  caretTime_ = 0;
  TextInput::focus(this);
  if (auto* services = ScreenServices::current()) {
    const Size screen = services->visibleSize;
    const Rect box = getWorldBoundingBox();
    // The area is passed as fractions of the screen with y measured from the top: a box whose
    // upper edge is at 700 of 1000 gives 0.3. The check avoids dividing by zero.
    if (screen.width > 0 && screen.height > 0)
      TextInput::setInputArea(box.minX() / screen.width, 1 - box.maxY() / screen.height, box.size.width / screen.width,
                              box.size.height / screen.height);
  }
  schedule([this](float dt) { caretTime_ += dt; }, kCaretKey);
  notify(Event::Began);
}

void EditBox::endEditing() {
  if (!editing_) return;
  // Cleared before the focus is released, so that a focusLost arriving from there returns at once
  // and Ended is sent only once.
  editing_ = false;
  dropComposition();
  unschedule(kCaretKey);
  TextInput::release(this);
  notify(Event::Ended);
}

void EditBox::insertText(const std::string& utf8) {
  if (!editing_) return;
  std::string clean;
  for (char c : utf8)
    if (static_cast<unsigned char>(c) >= 0x20) clean += c;  // one line: no control characters
  // Counted on the whole text: what is typed may join the last character (an emoji's skin tone).
  std::string next = text_ + clean;
  // With a limit of 6 and 5 characters present, typing 3 more keeps the first. If nothing fits, or
  // setText had already stored more than the limit, the result is no longer than text_ and the
  // text stays as it was, with no Changed.
  if (maxLength_ > 0) next = firstCharacters(next, static_cast<std::size_t>(maxLength_));
  if (next.size() <= text_.size()) return;
  text_ = std::move(next);
  layoutText();
  notify(Event::Changed);
}

void EditBox::deleteBackward() {
  if (!editing_ || text_.empty()) return;
  text_ = withoutLastCharacter(text_);
  layoutText();
  notify(Event::Changed);
}

void EditBox::returnPressed() {
  if (!editing_) return;
  // The handler gets Ended first and Return second, and isEditing is already false in both.
  endEditing();
  notify(Event::Return);
}

void EditBox::composeText(const std::string& utf8) {
  // An unchanged composition skips rendering the label again; an empty one removes what was shown.
  // Changed is not sent, as text_ is untouched.
  if (!editing_ || composing_ == utf8) return;
  composing_ = utf8;
  layoutText();
}

void EditBox::dropComposition() {
  if (composing_.empty()) return;
  composing_.clear();
  layoutText();
}

void EditBox::focusLost() {
  // Someone else took the keyboard: this box stops editing.
  if (!editing_) return;
  // Same steps as endEditing but without the release, because the focus has already gone
  // elsewhere.
  editing_ = false;
  dropComposition();
  unschedule(kCaretKey);
  notify(Event::Ended);
}

void EditBox::visit(Renderer& renderer, const Affine& parentToWorld, float parentAlpha) {
  // Must outlive the visit below: it cuts off the start of long text, which layoutText pushes past
  // the left edge.
  ClipScope clip(renderer, *this, parentToWorld);
  Node::visit(renderer, parentToWorld, parentAlpha);
}

void EditBox::draw(Renderer& renderer, const Affine& toWorld, float alpha) {
  // A caret blinking twice a second after the text while editing.
  if (!editing_ || std::fmod(caretTime_, 1.0f) >= 0.5f) return;
  Size s = getContentSize();
  // One unit after the text, but held inside the right inset: in a box 200 wide, text ending at
  // 194 puts the caret at 194, not 195.
  float x = std::min(label_->getPositionX() + label_->getContentSize().width + 1, s.width - kTextInset);
  float h = fontSize_ * 1.1f;
  float y0 = (s.height - h) / 2;
  Quad q{
      {toWorld.apply({x, y0}), toWorld.apply({x + 2, y0}), toWorld.apply({x + 2, y0 + h}), toWorld.apply({x, y0 + h})}};
  Color3B c = label_->getColor();
  renderer.drawSolid(q, {c.r, c.g, c.b, static_cast<unsigned char>(std::clamp(alpha * 255.0f, 0.0f, 255.0f))});
}

}  // namespace engine
