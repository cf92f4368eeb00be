#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "engine/platform/TextInput.h"

namespace engine {

class EventListenerTouchOneByOne;
class Label;
class Scale9Sprite;
struct Touch;

// A single-line text field. A tap inside starts editing (the desktop keyboard types into it); a tap
// elsewhere or the return key ends it. The length limit counts characters, not bytes, so six
// Chinese characters fit a limit of 6. An input method's composition shows after the text until
// it is committed. Anchored at its centre.
class EditBox : public Node, public TextInputReceiver {
 public:
  enum class Event { Began, Changed, Ended, Return };
  // What the return key of a phone keyboard says; the desktop keyboard ignores it.
  enum class ReturnType { Default, Done, Send, Search, Go };
  using Handler = std::function<void(Event, EditBox&)>;

  static std::shared_ptr<EditBox> create(Size size, const std::string& backgroundPath);
  ~EditBox() override;
  const char* className() const override { return "EditBox"; }

  void setText(const std::string& utf8);
  const std::string& getText() const { return text_; }
  // 0 = no limit.
  void setMaxLength(int characters) { maxLength_ = characters; }
  int getMaxLength() const { return maxLength_; }
  void setFontSize(float size);
  void setFontColor(Color3B c);
  void setReturnType(ReturnType t) { returnType_ = t; }
  ReturnType getReturnType() const { return returnType_; }
  void setHandler(Handler h) { handler_ = std::move(h); }

  bool isEditing() const { return editing_; }
  void beginEditing();
  // Ends editing without the return key (the Ended event only).
  void endEditing();

  void visit(Renderer& renderer, const Affine& parentToWorld, float parentAlpha) override;
  void draw(Renderer& renderer, const Affine& toWorld, float alpha) override;
  std::string dumpText() const override { return text_; }

  // TextInputReceiver
  void insertText(const std::string& utf8) override;
  void deleteBackward() override;
  void returnPressed() override;
  void composeText(const std::string& utf8) override;
  void focusLost() override;

 private:
  void listen();
  void layoutText();
  void dropComposition();
  void notify(Event e);
  bool hitTest(Vec2 world) const;

  std::shared_ptr<Scale9Sprite> background_;
  std::shared_ptr<Label> label_;
  std::shared_ptr<EventListenerTouchOneByOne> listener_;
  Handler handler_;
  std::string text_;
  std::string composing_;  // an input method's text, shown after the typed text
  int maxLength_ = 0;
  float fontSize_ = 24;
  ReturnType returnType_ = ReturnType::Default;
  bool editing_ = false;
  float caretTime_ = 0;
};

}  // namespace engine
