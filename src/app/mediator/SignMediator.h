#pragma once
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "app/mediator/Mediator.h"

class SignLayer;

// The sign-in calendar: opens it on every sign-in state answer (replacing an open one), closes
// it, and sends the claims of its buttons. Registered for the whole game.
class SignMediator : public Mediator {
 public:
  static constexpr const char* kAllTakenTip = "您已领取完所有的签到奖励!";

  SignMediator() : Mediator("SignMediator") {}
  std::vector<std::string> listEventNames() override;
  void handleEvent(engine::EventCustom& event) override;
  void onRemove() override;

  void openSignLayer();
  void closeSignLayer();
  // The open calendar, or none.
  std::shared_ptr<SignLayer> getSignLayer() const { return signLayer.lock(); }

 private:
  void claimDay(int day);
  std::weak_ptr<SignLayer> signLayer;
};
