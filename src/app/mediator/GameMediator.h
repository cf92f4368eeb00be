#pragma once
#include <memory>

#include "app/mediator/Mediator.h"

class GameLayer;

// The mediator of the run scene: owns the run layer for as long as the scene lasts.
class GameMediator : public Mediator {
 public:
  GameMediator() : Mediator("GameMediator") {}
  void onRegsiter() override;
  void onRemove() override;
  std::vector<std::string> listEventNames() override;
  void handleEvent(engine::EventCustom& event) override;
  std::shared_ptr<GameLayer> getGameLayer() const;
};
