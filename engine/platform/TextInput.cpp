/*
 * Routes typed text, compositions and editing keys to the one receiver that holds the focus. SDL
 * events enter through handleEvent(), which ends in the same typing functions that other code can
 * call directly, so both paths share the focus pointer and the composing flag. Without a focused
 * receiver the typing functions do nothing.
 */
#include "engine/platform/TextInput.h"

#include <SDL.h>

namespace engine {
namespace {
TextInputReceiver* current = nullptr;
SDL_FRect picture{0, 0, 0, 0};  // the picture in window points; empty: the whole window
bool composing = false;

void setPlatformTextInput(bool on) {
  // Only a real window can show an input method; headless runs just route the calls.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (on)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}
}  // namespace

void TextInput::focus(TextInputReceiver* receiver) {
  // Focusing the same receiver again must not end its composition or tell it that it lost the
  // focus.
  if (current == receiver) return;
  TextInputReceiver* old = current;
  current = receiver;
  composing = false;
  // The new receiver is already in place here, so focused() called from focusLost() gives the new
  // one. The next line reads `current` afresh, so it follows a focus change made inside that call.
  if (old) old->focusLost();
  setPlatformTextInput(current != nullptr);
}

void TextInput::release(TextInputReceiver* receiver) {
  if (receiver && current == receiver) focus(nullptr);
}

TextInputReceiver* TextInput::focused() { return current; }

bool TextInput::handleEvent(const SDL_Event& e) {
  if (!current) return false;
  if (e.type == SDL_TEXTINPUT) {
    typeText(e.text.text);
    return true;
  }
  if (e.type == SDL_TEXTEDITING) {
    composeText(e.edit.text);
    return true;
  }
  if (e.type == SDL_TEXTEDITING_EXT) {
    // Compositions longer than the fixed buffer arrive here; SDL frees the text afterwards.
    composeText(e.editExt.text ? e.editExt.text : "");
    return true;
  }
  if (e.type != SDL_KEYDOWN) return false;
  // Reported as handled, so the caller does not act on a key the input method is using.
  if (composing) return true;
  switch (e.key.keysym.sym) {
    case SDLK_BACKSPACE: pressBackspace(); return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: pressReturn(); return true;
    case SDLK_v:
      if (e.key.keysym.mod & KMOD_CTRL) {
        if (char* clip = SDL_GetClipboardText()) {
          typeText(clip);
          SDL_free(clip);
        }
        return true;
      }
      // A plain v is no shortcut: its letter arrives as SDL_TEXTINPUT.
      return false;
    default: return false;
  }
}

void TextInput::typeText(const std::string& utf8) {
  if (!current) return;
  if (composing) composeText("");
  if (!utf8.empty()) current->insertText(utf8);
}

void TextInput::composeText(const std::string& utf8) {
  if (!current) return;
  composing = !utf8.empty();
  current->composeText(utf8);
}

void TextInput::pressBackspace() {
  if (current) current->deleteBackward();
}

void TextInput::pressReturn() {
  if (current) current->returnPressed();
}

void TextInput::setPictureArea(float x, float y, float width, float height) { picture = {x, y, width, height}; }

void TextInput::setInputArea(float left, float top, float width, float height) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  SDL_Window* window = SDL_GetKeyboardFocus();
  if (!window) return;
  SDL_FRect pic = picture;
  if (!(pic.w > 0 && pic.h > 0)) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    pic = {0, 0, static_cast<float>(w), static_cast<float>(h)};
  }
  // Fractions become window points: with a picture at x 100 and 800 wide, left 0.25 gives 100 +
  // 200 = 300.
  SDL_Rect area{static_cast<int>(pic.x + left * pic.w), static_cast<int>(pic.y + top * pic.h),
                static_cast<int>(width * pic.w), static_cast<int>(height * pic.h)};
  SDL_SetTextInputRect(&area);
}

}  // namespace engine
