/*
 * Starts the login through the session object and builds the login payload from the store.
 */
#include "app/net/netLogin.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/Network/LoginSession.h"
#include "app/Network/NetworkManager.h"
#include "app/model/PlayerIdentity.h"
#include "app/model/ReadWriter.h"

void netLogin::login() { networkManager->loginSession().logIn(); }

nlohmann::json netLogin::payload() {
  auto& store = readWriter->store();
  // Must run before the reads below, which take the ids from the store.
  PlayerIdentity::ensure(store);
  return {{"type", 0},
          {"device", PlayerIdentity::storedDevice(store)},
          {"icon", std::to_string(PlayerIdentity::storedFace(store))}};
}
