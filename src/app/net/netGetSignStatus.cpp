/*
 * Asks for the sign-in calendar with a null payload, then shows the lock, passing no callback.
 */
#include "app/net/netGetSignStatus.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/Network/NetworkManager.h"
#include "app/Network/NetworkMsg.h"
#include "app/Network/RequestFeedback.h"

void netGetSignStatus::getSignStatus() {
  networkManager->httpSend(NETWORK_GET_SIGNSTATUS, nullptr);
  requestFeedback::showLock();
}
