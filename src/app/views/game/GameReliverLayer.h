#pragma once
#include <memory>

#include "engine/ui/Layer.h"

namespace engine {
class MenuItemSprite;
class Sprite;
}  // namespace engine

// The relive offer over the crashed run: a button that asks for a rewarded video, and a
// five-second countdown after which the offer lapses into an interstitial. It decides nothing
// itself; both outcomes go out as events.
class GameReliverLayer : public engine::Layer {
 public:
  static constexpr const char* kCountdownKey = "reliverCountdown";
  static constexpr int kCountdownSeconds = 5;

  static std::shared_ptr<GameReliverLayer> create();
  const char* className() const override { return "GameReliverLayer"; }
  void onExit() override;

  // Once the video has been asked for, the offer must not also lapse.
  void stopCountdown();
  bool isCountingDown() const { return counting; }
  const std::shared_ptr<engine::MenuItemSprite>& getReliveButton() const { return reliveButton; }
  const std::shared_ptr<engine::Sprite>& getCountdownDigit() const { return countdownDigit; }

 private:
  void init();
  void countDown();
  void showDigit();
  int remainingSeconds = kCountdownSeconds;
  bool counting = false;
  std::shared_ptr<engine::MenuItemSprite> reliveButton;
  std::shared_ptr<engine::Sprite> countdownDigit;
};
