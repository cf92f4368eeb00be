#include "app/net/netRunStart.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/Network/NetworkManager.h"
#include "app/Network/NetworkMsg.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "app/views/game/RunRecorder.h"
#include "engine/platform/TargetPlatform.h"

void netRunStart::ensureTicket() {
  auto& info = *appModel->getGameInfoModel();
  // A new ticket voids the older ones on the server, so none is asked for while a run flies on one.
  if (info.getGameToken().empty() || info.hasRunTicket() || RunRecorder::live()) return;
  // The browser's build is not yet shown to fly a log to the verifier's bits, so its runs fly
  // without a ticket and count as unverified, under the flight budget, rather than be refused.
  if (engine::getTargetPlatform() == engine::TargetPlatform::Web) return;
  networkManager->httpSend(NETWORK_RUNSTART, nullptr);
}
