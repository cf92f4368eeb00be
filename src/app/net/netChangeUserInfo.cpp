/*
 * Sends the new name and face under the wait lock and reacts to a success result alone; any other
 * result does nothing here.
 */
#include "app/net/netChangeUserInfo.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/Network/NetworkManager.h"
#include "app/Network/NetworkMsg.h"
#include "app/Network/RequestFeedback.h"

void netChangeUserInfo::changeUserInfo(const std::string& name, int icon, std::function<void()> then) {
  NetworkManager::Callback done = changeUserInfoCallback;
  // A given `then` takes the place of the tip callback, so the caller's action runs without the
  // tip.
  if (then)
    done = [then = std::move(then)](const std::string& result) {
      if (result == HTTP_RESPONSE_SUCC) then();
    };
  networkManager->httpSend(NETWORK_CHANGE_USERINFO, {{"name", name}, {"icon", std::to_string(icon)}}, done,
                           NetworkManager::Wait::kUnderLock);
}

void netChangeUserInfo::changeUserInfoCallback(const std::string& result) {
  if (result == HTTP_RESPONSE_SUCC) requestFeedback::showTip("修改个人信息成功");
}
