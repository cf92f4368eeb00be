/*
 * Requests one leaderboard and, on a success result, dispatches the event that opens it.
 */
#include "app/net/netRankUserInfo.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/Network/NetworkManager.h"
#include "app/Network/NetworkMsg.h"
#include "app/core/AppEvent.h"
#include "app/model/AppModel.h"
#include "app/model/RankModel.h"
#include "engine/core/EventDispatcher.h"

void netRankUserInfo::rankUserInfoRequest(int kind) {
  // Set before sending, so the model already holds the kind when the callback dispatches its
  // event, which carries no kind itself.
  appModel->getRankModel()->setCurrRankType(kind);
  networkManager->httpSend(NETWORK_GETRANKINFO, {{"type", kind}}, rankUserInfoCallback,
                           NetworkManager::Wait::kUnderLock);
}

void netRankUserInfo::rankUserInfoCallback(const std::string& result) {
  if (result == HTTP_RESPONSE_SUCC) eventDispatcher->dispatchCustomEvent(AppEvent::NTF_OPEN_RANK_LAYER);
}
