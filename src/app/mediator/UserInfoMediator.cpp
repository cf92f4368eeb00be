#include "app/mediator/UserInfoMediator.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/core/AppEvent.h"
#include "app/core/GameConfig.h"
#include "app/model/ReadWriter.h"
#include "app/net/netChangeUserInfo.h"
#include "app/views/AppView.h"
#include "app/views/hall/UserInfoLayer.h"
#include "engine/core/EventDispatcher.h"

namespace {
const char* const kViewKey = "UserInfoLayer";
}

std::vector<std::string> UserInfoMediator::listEventNames() {
  return {AppEvent::NTF_OPEN_USERINFO_LAYER, AppEvent::VIEW_BUTTON_CLICK};
}

void UserInfoMediator::handleEvent(engine::EventCustom& event) {
  if (event.getEventName() == AppEvent::NTF_OPEN_USERINFO_LAYER) {
    openUserInfoLayer();
    return;
  }
  const auto& click = event.getUserData();
  if (!click.is_object() || click.value("className", "") != "UserInfoLayer" || click.value("action", "") != "close")
    return;
  const auto nickname = click.find("nickName");
  const auto face = click.find("faceId");
  onClose(nickname != click.end() && nickname->is_string() ? nickname->get<std::string>() : std::string(),
          face != click.end() && face->is_number_integer() ? face->get<int>() : 0);
}

void UserInfoMediator::onRemove() { closeUserInfoLayer(); }

void UserInfoMediator::openUserInfoLayer() {
  openView(kViewKey, GameConfig::appViewItemProperty::kDialogGround, [] { return UserInfoLayer::create(); });
}

void UserInfoMediator::closeUserInfoLayer() { judgeExistKeryView(kViewKey); }

std::shared_ptr<UserInfoLayer> UserInfoMediator::getUserInfoLayer() const {
  return std::dynamic_pointer_cast<UserInfoLayer>(getControllView(kViewKey));
}

void UserInfoMediator::onClose(const std::string& nickName, int faceId) {
  const int storedFace = readWriter->store().getIntegerForKey("faceId", 0);
  const bool faceChanged = faceId != storedFace;
  // The server refuses a bad name and the face with it: a new face goes on its own first, so a
  // refused name cannot take it away, and the name once the face is stored, so the answers
  // come in order and the last one shows both.
  if (faceChanged && !nickName.empty()) {
    netChangeUserInfo::changeUserInfo("", faceId,
                                      [nickName, faceId] { netChangeUserInfo::changeUserInfo(nickName, faceId); });
  } else if (!nickName.empty() || faceChanged) {
    netChangeUserInfo::changeUserInfo(nickName, faceId);
  }
  closeUserInfoLayer();
}
