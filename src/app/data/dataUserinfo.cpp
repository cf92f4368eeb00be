/*
 * Feeds one player record to three UserInfoModel setters, each of which gets the whole block, and
 * then announces it once. The event goes out after the blocks, so listeners do not see a
 * half-stored record.
 */
#include "app/data/dataUserinfo.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/Network/NetworkManager.h"
#include "app/core/AppEvent.h"
#include "app/data/BlockLog.h"
#include "app/model/AppModel.h"
#include "app/model/UserInfoModel.h"

void dataUserinfo::userHandle(const nlohmann::json& block) {
  if (!acceptBlock(block.is_object(), "user")) return;
  auto* user = appModel->getUserInfoModel();
  user->setUserInfo(block);
  user->setCurrUserAirPlaneInfo(block);
  user->setUserBestScore(block);
  networkManager->dispatchAfterBlocks(AppEvent::NTF_UPDATE_USERINFO);
}

void dataUserinfo::levelsHandle(const nlohmann::json&) {}

void dataUserinfo::itemInfoHandle(const nlohmann::json&) {}
