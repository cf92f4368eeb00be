#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/app/SdlWindow.h"

namespace {

// Hears the stick and the buttons.
struct StickListener : engine::WindowListener {
  void onTouch(TouchPhase, engine::Vec2) override {}
  void onKey(const std::string& name, bool down) override { keys.push_back(name + (down ? " down" : " up")); }
  void onStick(double value) override { sticks.push_back(value); }
  void onPointerX(double) override {}
  void onFocus(bool) override {}
  void onQuit() override {}
  std::vector<double> sticks;
  std::vector<std::string> keys;
};

// Pads plugged in and out while the game runs, as SDL's virtual pads (real devices to SDL).
class GamePadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    window = engine::SdlWindow::open(true, 750, 1334, {}, error);
    ASSERT_TRUE(window) << error;
    // The hidden window never has focus; SDL holds pad events back from unfocused windows.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    director = window->createDirector();
  }
  void TearDown() override {
    for (auto* j : sticks_) SDL_JoystickClose(j);
    director.reset();
    window.reset();  // closes its pad and quits SDL
  }
  // Plugs in a pad; returns its device index.
  int plug() {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    sticks_.push_back(SDL_JoystickOpen(index));
    poll();
    return index;
  }
  void unplug(int index) {
    SDL_JoystickDetachVirtual(index);
    poll();
  }
  // Pushes pad `which` (in plugging order) fully to one side and polls.
  void push(std::size_t which, double value) {
    SDL_JoystickSetVirtualAxis(sticks_[which], SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(value * 32767));
    poll();
  }
  void button(std::size_t which, SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(sticks_[which], b, down ? 1 : 0);
    poll();
  }
  void poll() {
    SDL_JoystickUpdate();
    window->pollEvents(*director, listener);
  }
  std::unique_ptr<engine::SdlWindow> window;
  std::unique_ptr<engine::Director> director;
  StickListener listener;

 private:
  std::vector<SDL_Joystick*> sticks_;
};

TEST_F(GamePadTest, TheNewestPadSteersAndAnUnpluggedOneHandsBack) {
  plug();
  push(0, 1);
  ASSERT_FALSE(listener.sticks.empty());
  EXPECT_NEAR(listener.sticks.back(), 1, 1e-3);
  const int second = plug();
  listener.sticks.clear();
  push(0, -1);
  EXPECT_TRUE(listener.sticks.empty()) << "the older pad no longer steers";
  push(1, -1);
  ASSERT_FALSE(listener.sticks.empty());
  EXPECT_NEAR(listener.sticks.back(), -1, 1e-3);
  listener.sticks.clear();
  unplug(second);
  ASSERT_FALSE(listener.sticks.empty());
  EXPECT_EQ(listener.sticks.back(), 0) << "the tilt comes back to level when the steering pad goes";
  push(0, 0.5);
  EXPECT_NEAR(listener.sticks.back(), 0.5, 1e-3) << "the pad still plugged in takes over";
}

// The buttons a menu needs reach the game by name, from the pad that steers only.
TEST_F(GamePadTest, ButtonsThatWorkMenusAreNamed) {
  plug();
  button(0, SDL_CONTROLLER_BUTTON_A, true);
  button(0, SDL_CONTROLLER_BUTTON_A, false);
  button(0, SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  button(0, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  button(0, SDL_CONTROLLER_BUTTON_START, true);
  button(0, SDL_CONTROLLER_BUTTON_Y, true);
  EXPECT_EQ(listener.keys,
            (std::vector<std::string>{"Pad A down", "Pad A up", "Pad Down down", "Pad Left down", "Pad Start down"}));
  plug();
  listener.keys.clear();
  button(0, SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_TRUE(listener.keys.empty()) << "the older pad no longer speaks";
}
}  // namespace
