#pragma once
#include "app/mediator/Mediator.h"

// The logo scene: shows IntroduceLayer, then logs in and asks for the main menu.
class IntruduceMediator : public Mediator {
 public:
  IntruduceMediator() : Mediator("IntruduceMediator") {}
  void onRegsiter() override;
  void onRemove() override;

 private:
  void leaveLogo();
  bool left_ = false;
};
