#pragma once
#include <memory>

#include "engine/ui/Sprite.h"

namespace engine {
class MenuItemSprite;
}

// The button at the lower right that uses the newest prop collected in the run. A use is
// reported as NTF_PROP_USE_SUCCUSS {"propType"}; NTF_GAME_PROP_USE_END follows when it was the last.
class GameRightPropBar : public engine::Sprite {
 public:
  static constexpr const char* kButtonPicture = "Prop/btn_ues.png";
  static constexpr int kVibrateMilliseconds = 200;

  static std::shared_ptr<GameRightPropBar> create();
  const char* className() const override { return "GameRightPropBar"; }

  // Shows a type (no icon for kPropUnKnown or any type without a picture).
  void setCurrBarPropType(int type);
  int getCurrPropType() const { return currPropType; }
  const std::shared_ptr<engine::MenuItemSprite>& getUsePropBtn() const { return usePropBtn; }
  // The icon shown, or nullptr.
  const std::shared_ptr<engine::Sprite>& getShowPropSprite() const { return showPropSprite; }

  // What a press of the button does.
  void onUsePropClick();
  // The bookkeeping after an accepted use: sound, vibration, the newest collected prop removed,
  // and the bar moved on to the next one (or emptied, with NTF_GAME_PROP_USE_END).
  void usePropHandle();

 private:
  void init();
  std::shared_ptr<engine::MenuItemSprite> usePropBtn;
  std::shared_ptr<engine::Sprite> showPropSprite;
  int currPropType;
};
