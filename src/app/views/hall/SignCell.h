#pragma once
#include <memory>

#include "engine/core/Node.h"

namespace engine {
class Menu;
class MenuItemSprite;
class Sprite;
}  // namespace engine

// One day of the sign-in calendar: a button showing the day's reward (stars, or a plane with
// its burning engine flame), the taken mark once claimed, and the day label beneath. A tap
// asks for that day's gift.
class SignCell : public engine::Node {
 public:
  static constexpr int kFlamePictures = 5;
  static constexpr float kFlameSeconds = 2.0f;
  static constexpr float kPulseSeconds = 1.0f / 60;

  static std::shared_ptr<SignCell> create(int day, int propType, int propNum);
  const char* className() const override { return "SignCell"; }

  // A GameConfig::giftGetStatus value: the taken mark shows (and the button turns off) for a
  // taken day; the day label is redrawn, highlighted for the current day of a cycle not used up.
  void updateSignCellStatus(int state);

  int getCurrDayTag() const { return currDayTag; }
  const std::shared_ptr<engine::MenuItemSprite>& getButton() const { return bg; }
  const std::shared_ptr<engine::Node>& getDayShade() const { return dayShade; }
  const std::shared_ptr<engine::Sprite>& getDayLabel() const { return dayLabel; }
  // The plane reward's flame and its picture number 1..5; none for a star reward.
  const std::shared_ptr<engine::Sprite>& getSpeedEffect() const { return speedEffect; }
  int getCurrSpeedProcess() const { return currSpeedProcess; }

 private:
  void build(int day, int propType, int propNum);
  void addStarReward();
  void addPlaneReward();
  void lightFlame();
  void advanceFlame();
  void pulseFlame();

  int currDayTag = 0;
  int propType = 0;
  int propNum = 0;
  std::shared_ptr<engine::Menu> menu_;
  std::shared_ptr<engine::MenuItemSprite> bg;
  std::shared_ptr<engine::Node> dayShade;
  std::shared_ptr<engine::Sprite> dayLabel;
  std::shared_ptr<engine::Sprite> plane_;
  std::shared_ptr<engine::Sprite> speedEffect;
  int currSpeedProcess = 1;
  bool flameShrinking_ = true;
};
