#pragma once

// Resource paths shared by several screens.
class AppRes {
 public:
  // Ordinary button taps and tab buttons.
  static constexpr const char* BG_ADD_POWER = "Music/btn_click.mp3";
  // The main menu's start button and the result screen's replay button.
  static constexpr const char* BG_LOGIN_MUSIC = "Music/btn_start.mp3";
  // Close, confirm and buy buttons of dialogs.
  static constexpr const char* BUTTON_CLOSE = "Music/button_close.wav";
};
