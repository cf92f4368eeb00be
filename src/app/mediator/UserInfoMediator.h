#pragma once
#include <memory>

#include "app/mediator/Mediator.h"

class UserInfoLayer;

// The player profile dialog, for the life of the app: opens it from the menu header, and on
// close sends the change to the server when the player changed something.
class UserInfoMediator : public Mediator {
 public:
  UserInfoMediator() : Mediator("UserInfoMediator") {}
  std::vector<std::string> listEventNames() override;
  void handleEvent(engine::EventCustom& event) override;
  void onRemove() override;
  void openUserInfoLayer();
  void closeUserInfoLayer();
  // The open dialog (kept under the key "UserInfoLayer"), or null when it is closed.
  std::shared_ptr<UserInfoLayer> getUserInfoLayer() const;

 private:
  void onClose(const std::string& nickName, int faceId);
};
