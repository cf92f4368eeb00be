#pragma once
#include "app/mediator/Mediator.h"

// The main menu scene's own mediator: shows the menu layer while the scene lasts.
class LoginMediator : public Mediator {
 public:
  LoginMediator() : Mediator("LoginMediator") {}
  void onRegsiter() override;
  void onRemove() override;
};
