#include "app/net/netRunStart.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/Network/NetworkManager.h"
#include "app/Network/NetworkMsg.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "app/views/game/RunRecorder.h"

void netRunStart::ensureTicket() {
  auto& info = *appModel->getGameInfoModel();
  // A new ticket voids the older ones on the server, so none is asked for while a run flies on one.
  if (info.getGameToken().empty() || info.hasRunTicket() || RunRecorder::live()) return;
  networkManager->httpSend(NETWORK_RUNSTART, nullptr);
}
