#pragma once
#include "app/mediator/Mediator.h"

// Starts loading the run's effect textures into the texture cache at start-up, so the first
// death and the first boost do not stall on a decode. It has no views and no events.
class LoadingMediator : public Mediator {
 public:
  LoadingMediator() : Mediator("LoadingMediator") {}
  void onRegsiter() override;
  void onRemove() override { removeAllControllViews(); }
};
