/*
 * Starts a two-step sequence: the login request goes out with the stored identity, and its
 * callback asks for the player's data only on success.
 */
#include "app/net/netLogin.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/Network/NetworkManager.h"
#include "app/Network/NetworkMsg.h"
#include "app/Network/RequestFeedback.h"
#include "app/model/PlayerIdentity.h"
#include "app/model/ReadWriter.h"
#include "app/net/netPlayerInfo.h"

void netLogin::login() {
  auto& store = readWriter->store();
  // Has to run before the payload is built, which reads the device and face back from the store.
  PlayerIdentity::ensure(store);
  const nlohmann::json payload = {{"type", 0},
                                  {"device", PlayerIdentity::storedDevice(store)},
                                  {"icon", std::to_string(PlayerIdentity::storedFace(store))}};
  networkManager->httpSend(NETWORK_LOGIN, payload, loginCallback);
  requestFeedback::showLock();
}

void netLogin::loginCallback(const std::string& result) {
  if (result == HTTP_RESPONSE_SUCC) netPlayerInfo::requestPlayerInfo();
}
