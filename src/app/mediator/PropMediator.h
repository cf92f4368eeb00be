#pragma once
#include <memory>

#include "app/mediator/Mediator.h"

class propGetRewardLayer;

// Shows what a server answer has just given the player, one reward layer at a time, and closes
// it on either of its buttons. Always registered, so the layer survives scene changes.
class PropMediator : public Mediator {
 public:
  PropMediator() : Mediator("PropMediator") {}
  std::vector<std::string> listEventNames() override;
  void handleEvent(engine::EventCustom& event) override;
  void onRemove() override;

  void openPropGetRewardLayer(int itemId, long long count);
  void closePropGetRewardLayer();
  // The open reward layer, or none.
  std::shared_ptr<propGetRewardLayer> getPropGetRewardLayer() const;
};
