#pragma once
#include <memory>

#include "engine/ui/Layer.h"

namespace engine {
class Menu;
class MenuItemSprite;
}  // namespace engine
class GameInfoModel;

// The small panel above the settings button with the music and vibration switches. Each tap
// stores the opposite switch and redraws that button in place.
class ExtensionLayer : public engine::Layer {
 public:
  static constexpr float kColumnX = 662;
  static constexpr float kHiddenBottom = 61;
  static constexpr float kMusicRise = 154;
  static constexpr float kVibrateRise = 258;

  static std::shared_ptr<ExtensionLayer> create();
  const char* className() const override { return "ExtensionLayer"; }

  const std::shared_ptr<engine::MenuItemSprite>& getMusicButton() const { return musicButton; }
  const std::shared_ptr<engine::MenuItemSprite>& getVibrateButton() const { return vibrateButton; }

 private:
  // One switch: its pictures for on and off, how far it rises, and its stored flag.
  struct Switch {
    const char* onPicture;
    const char* offPicture;
    float rise;
    float riseSeconds;
    bool (GameInfoModel::*isOn)() const;
    void (GameInfoModel::*setOn)(bool);
  };
  static const Switch kMusic;
  static const Switch kVibrate;

  void init();
  // Hidden at the bottom, then shown rising to its place.
  std::shared_ptr<engine::MenuItemSprite> addSwitch(const Switch& s);
  // Flips the stored flag and redraws the button, visible, at its raised height.
  static void toggle(engine::MenuItemSprite& button, const Switch& s);
  static void showPictures(engine::MenuItemSprite& button, const Switch& s);
  std::shared_ptr<engine::Menu> menu;
  std::shared_ptr<engine::MenuItemSprite> musicButton;
  std::shared_ptr<engine::MenuItemSprite> vibrateButton;
};
