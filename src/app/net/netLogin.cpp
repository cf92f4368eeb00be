#include "app/net/netLogin.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/Network/NetworkManager.h"
#include "app/Network/NetworkMsg.h"
#include "app/Network/RequestFeedback.h"
#include "app/model/ReadWriter.h"
#include "app/net/netPlayerInfo.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"

namespace {
constexpr const char* kPlayerDevice = "playerDevice";
constexpr const char* kFaceId = "faceId";
}  // namespace

int netLogin::deviceIdFromTime(long long wholeSeconds) {
  std::string digits = std::to_string(wholeSeconds);
  std::reverse(digits.begin(), digits.end());
  return std::stoi(digits.substr(0, 6));
}

void netLogin::login() {
  auto& store = readWriter->store();
  if (store.getIntegerForKey(kPlayerDevice, 0) == 0) {
    // A time whose last six digits are all zero gives 0, which counts as absent: the next
    // login makes the id again.
    const int device = deviceIdFromTime(engine::Clock::nowWholeSeconds());
    if (device != 0) store.setIntegerForKey(kPlayerDevice, device);
  }
  if (store.getIntegerForKey(kFaceId, 0) == 0) store.setIntegerForKey(kFaceId, engine::Random::shared().integer(1, 4));
  // The identity must survive a crash or a failed login, so it is written out at once.
  store.flush();

  const nlohmann::json payload = {{"type", 0},
                                  {"device", store.getIntegerForKey(kPlayerDevice, 0)},
                                  {"icon", std::to_string(store.getIntegerForKey(kFaceId, 0))}};
  networkManager->httpSend(NETWORK_LOGIN, payload, loginCallback);
  requestFeedback::showLock();
}

void netLogin::loginCallback(const std::string& result) {
  if (result == HTTP_RESPONSE_SUCC) netPlayerInfo::requestPlayerInfo();
}
