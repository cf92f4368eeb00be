#pragma once
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "app/mediator/Mediator.h"

// The reward pop-ups that come without the player asking: the achievement rewards of the last
// task check, one dialog after another, and the first entry of a "nowItem" block. The two wait
// in their own models (TaskInfoModel, PropModel), so task ids and item ids never mix. Always
// registered.
//
// An achievement's dialog waits for the first answer to its payout: shown once the server took
// the stars or while they wait in the outbox for the network; never for stars it refused.
class AutoDisplayMediator : public Mediator {
 public:
  AutoDisplayMediator() : Mediator("AutoDisplayMediator") {}
  std::vector<std::string> listEventNames() override;
  void handleEvent(engine::EventCustom& event) override;

  // Shows the next waiting achievement reward; nothing when none waits.
  void doAutoStart();
  // Shows the first entry of the last "nowItem" block; nothing when it is empty.
  void doAutoDisplayGetProp();

 private:
  struct StarReward {
    int taskId = 0;
    long long stars = 0;
  };
  void payoutAnswered(const nlohmann::json& payload);
  void showStarReward(const StarReward& reward);

  std::map<int, std::string> credited_;  // task id to its payout's first answer
  std::optional<StarReward> waiting_;    // the next dialog, until its payout is answered
};
