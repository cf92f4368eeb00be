#pragma once
#include <string>

union SDL_Event;

namespace engine {

// Receives typed text while it has the keyboard focus.
class TextInputReceiver {
 public:
  virtual ~TextInputReceiver() = default;
  virtual void insertText(const std::string& utf8) = 0;
  virtual void deleteBackward() = 0;
  virtual void returnPressed() = 0;
  // An input method's text still being composed (shown, not yet typed); empty when it ends.
  virtual void composeText(const std::string& utf8) = 0;
  // Focus went elsewhere (another receiver, or focus cleared).
  virtual void focusLost() = 0;
};

// The keyboard focus of the game: one receiver at a time. On the desktop the platform loop
// hands its SDL events to handleEvent(); tests and the driver script call the typing functions.
class TextInput {
 public:
  static void focus(TextInputReceiver* receiver);
  // Clears the focus if `receiver` has it (the receiver is told through focusLost).
  static void release(TextInputReceiver* receiver);
  static TextInputReceiver* focused();

  // True when the event was text input for the focused receiver. While an input method is
  // composing, the keys it uses (backspace, return) are its own.
  static bool handleEvent(const SDL_Event& event);
  // Committed text: ends any composition first.
  static void typeText(const std::string& utf8);
  static void composeText(const std::string& utf8);
  // Where the focused field is, as fractions of the picture from its top-left corner, so that an
  // input method opens its candidate list next to it.
  static void setInputArea(float left, float top, float width, float height);
  // Where the picture sits in the window, in window points (a letterboxed window has bars round
  // it); until told, the whole window.
  static void setPictureArea(float x, float y, float width, float height);
  static void pressBackspace();
  static void pressReturn();
};

}  // namespace engine
