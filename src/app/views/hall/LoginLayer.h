#pragma once
#include <memory>

#include "engine/ui/Layer.h"

namespace engine {
class EventListenerCustom;
class Menu;
class MenuItemSprite;
}  // namespace engine
class NavigateInfo;

// The main menu: background, sweeping cloud, title, ground, the seven buttons, the best score and
// the player header. Everything it shows is read from the models when it is built.
class LoginLayer : public engine::Layer {
 public:
  static std::shared_ptr<LoginLayer> create();
  const char* className() const override { return "LoginLayer"; }
  const std::shared_ptr<NavigateInfo>& getNavigateInfo() const { return navigateInfo_; }
  const std::shared_ptr<engine::MenuItemSprite>& getSignButton() const { return signButton_; }
  void onEnter() override;
  void onExit() override;

  static constexpr float kCloudSeconds = 3;
  static constexpr int kStartVibrationMs = 100;

 private:
  struct Switch;
  void build();
  void addBackground();
  void addButtons();
  void addSwitch(const Switch& kind);
  void addBestScore();
  void startCloud();
  // The sign-in button shakes while a day can be taken.
  void updateSignShake();
  std::shared_ptr<engine::MenuItemSprite> addButton(const char* picture, float x, float y);

  std::shared_ptr<engine::Node> content_;
  std::shared_ptr<engine::Menu> menu_;
  std::shared_ptr<NavigateInfo> navigateInfo_;
  std::shared_ptr<engine::MenuItemSprite> signButton_;
  std::shared_ptr<engine::EventListenerCustom> signOpenListener_;
  bool signShaking_ = false;
  float fit_ = 1;
};
