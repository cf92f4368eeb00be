#pragma once
#include "app/mediator/Mediator.h"

// The reward pop-ups that come without the player asking: the achievement rewards of the last
// task check, one dialog after another, and the first entry of a "nowItem" block. The two wait
// in their own models (TaskInfoModel, PropModel), so task ids and item ids never mix. Always
// registered.
class AutoDisplayMediator : public Mediator {
 public:
  AutoDisplayMediator() : Mediator("AutoDisplayMediator") {}
  std::vector<std::string> listEventNames() override;
  void handleEvent(engine::EventCustom& event) override;

  // Shows the next waiting achievement reward; nothing when none waits.
  void doAutoStart();
  // Shows the first entry of the last "nowItem" block; nothing when it is empty.
  void doAutoDisplayGetProp();
};
