/*
 * Feeds a hidden SDL window made-up SDL events and checks what the game hears. Each test queues
 * events or resizes the window, then polls; the window turns what it finds into calls on the
 * listener, which keeps a separate list for each kind of input it records. The tests compare those
 * lists, so the order of calls counts as well as their values.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/app/SdlWindow.h"

namespace {
using Phase = engine::WindowListener::TouchPhase;

struct Heard : engine::WindowListener {
  void onTouch(TouchPhase phase, engine::Vec2 at) override { touches.push_back({phase, at}); }
  // Keeps presses only, so a test can compare bare names without a release after each.
  void onKey(const std::string& name, bool down) override {
    if (down) keys.push_back(name);
  }
  void onStick(double) override {}
  void onPointerX(double fraction) override { pointer.push_back(fraction); }
  void onFocus(bool present) override { focus.push_back(present); }
  void onQuit() override {}
  std::vector<std::pair<TouchPhase, engine::Vec2>> touches;
  std::vector<std::string> keys;
  std::vector<double> pointer;
  std::vector<bool> focus;
};

// A real (hidden) SDL window, resized and fed the events a player's mouse and keyboard make.
class WindowInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    window = engine::SdlWindow::open(true, 750, 1334, {}, error);
    ASSERT_TRUE(window) << error;
    director = window->createDirector();
    // The one window SDL has open (its ids count up over the process).
    for (Uint32 id = 1; id < 1000 && !sdl; ++id) sdl = SDL_GetWindowFromID(id);
    ASSERT_NE(sdl, nullptr);
  }
  void TearDown() override {
    director.reset();
    window.reset();
  }
  void resize(int w, int h) {
    SDL_SetWindowSize(sdl, w, h);
    poll();
  }
  // The event type decides which member of SDL's event union is filled. A motion event leaves its
  // button state at 0, so a drag differs from a hover only by the button-down event sent before
  // it.
  void mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = SDL_GetWindowID(sdl);
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.windowID = SDL_GetWindowID(sdl);
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
    poll();
  }
  void windowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(sdl);
    e.window.event = event;
    SDL_PushEvent(&e);
    poll();
  }
  void poll() { window->pollEvents(*director, heard); }

  std::unique_ptr<engine::SdlWindow> window;
  std::unique_ptr<engine::Director> director;
  SDL_Window* sdl = nullptr;
  Heard heard;
};

TEST_F(WindowInputTest, AWideWindowShowsTheWholePictureAndClicksLandOnIt) {
  resize(1000, 600);
  EXPECT_FLOAT_EQ(director->getVisibleSize().height, 1334) << "the whole design height, no cropping";
  // The picture fills the height: 600 * 750 / 1334 is about 337 wide, with bars of about 331 on
  // each side, so the click at x = 500 is design x 375. Window y counts down and design y counts
  // up: row 0 is 1334, and row 599, one row short of the bottom edge, is about 2.2, hence the
  // wider tolerance of 3.
  const float w = 600 * 750.0f / 1334, left = (1000 - w) / 2;
  mouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(left + w / 2), 0);
  mouse(SDL_MOUSEBUTTONUP, static_cast<int>(left + w / 2), 599);
  ASSERT_EQ(heard.touches.size(), 2u);
  EXPECT_NEAR(heard.touches[0].second.x, 375, 2);
  EXPECT_NEAR(heard.touches[0].second.y, 1334, 2);
  EXPECT_NEAR(heard.touches[1].second.y, 0, 3);
}

TEST_F(WindowInputTest, ThePointerSteersOnlyWithNoButtonHeld) {
  resize(400, 1200);
  mouse(SDL_MOUSEMOTION, 300, 600);
  ASSERT_EQ(heard.pointer.size(), 1u);
  // The fraction is of the window's width: 300 / 400.
  EXPECT_NEAR(heard.pointer[0], 0.75, 1e-3);
  mouse(SDL_MOUSEBUTTONDOWN, 300, 600);
  mouse(SDL_MOUSEMOTION, 390, 600);
  mouse(SDL_MOUSEBUTTONUP, 390, 600);
  EXPECT_EQ(heard.pointer.size(), 1u) << "a click and its drag are touches, not steering";
  ASSERT_EQ(heard.touches.size(), 3u);
  EXPECT_EQ(heard.touches[1].first, Phase::Moved);
}

TEST_F(WindowInputTest, FocusMinimiseAndHidingReachTheGame) {
  windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  windowEvent(SDL_WINDOWEVENT_MINIMIZED);
  windowEvent(SDL_WINDOWEVENT_HIDDEN);
  // Minimising and hiding both count as losing focus, and the second false in a row is still
  // passed on.
  EXPECT_EQ(heard.focus, (std::vector<bool>{false, true, false, false}));
}

TEST_F(WindowInputTest, AltEnterAndShiftTabAreNamedApartFromEnterAndTab) {
  const std::pair<SDL_Keycode, Uint16> presses[] = {
      {SDLK_RETURN, KMOD_NONE}, {SDLK_RETURN, KMOD_LALT}, {SDLK_TAB, KMOD_NONE}, {SDLK_TAB, KMOD_RSHIFT}};
  // All four presses wait in the queue for a single poll, so their order is checked too.
  for (auto [key, mod] : presses) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(sdl);
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
  poll();
  EXPECT_EQ(heard.keys, (std::vector<std::string>{"Return", "Alt+Return", "Tab", "Shift+Tab"}));
}
}  // namespace
