/*
 * Binds each key of an answer's data object to the function that takes that block.
 * NetworkManager::handleBlocks() looks the keys up for every route alike, so a block name must
 * mean the same wherever it appears. This has to run once per manager, before the first answer: a
 * key registered twice aborts the program, and a key without a handler is logged and skipped.
 */
#include "app/Network/NetworkDefinition.h"

#include "app/Network/NetworkManager.h"
#include "app/data/dataGameLevel.h"
#include "app/data/dataGetTaskInfo.h"
#include "app/data/dataLogin.h"
#include "app/data/dataProp.h"
#include "app/data/dataRankUserInfo.h"
#include "app/data/dataShop.h"
#include "app/data/dataSign.h"
#include "app/data/dataUserinfo.h"

void NetworkDefinition::registerHandlers(NetworkManager& manager) {
  // The order of these lines has no effect: the JSON object keeps its keys sorted, so "account" is
  // handled before "token" in an answer that holds both.
  manager.httpRegisteredHandle("account", dataLogin::accountHandle);
  manager.httpRegisteredHandle("token", dataLogin::tokenHandle);
  manager.httpRegisteredHandle("time", dataLogin::timeHandle);
  manager.httpRegisteredHandle("device", dataLogin::deviceHandle);
  manager.httpRegisteredHandle("user", dataUserinfo::userHandle);
  manager.httpRegisteredHandle("levels", dataUserinfo::levelsHandle);
  manager.httpRegisteredHandle("items", dataUserinfo::itemInfoHandle);
  manager.httpRegisteredHandle("level", dataGameLevel::levelHandle);
  manager.httpRegisteredHandle("userRank", dataGameLevel::gameEndRankHandle);
  manager.httpRegisteredHandle("run", dataGameLevel::runTicketHandle);
  manager.httpRegisteredHandle("rankTop", dataRankUserInfo::rankTopHandle);
  manager.httpRegisteredHandle("rankUser", dataRankUserInfo::rankHandle);
  manager.httpRegisteredHandle("task", dataGetTaskInfo::taskHandle);
  manager.httpRegisteredHandle("signList", dataSign::signStatusHandle);
  manager.httpRegisteredHandle("nowDay", dataSign::currSignDayHandle);
  manager.httpRegisteredHandle("isSignOver", dataSign::isSignRewardOverHandle);
  manager.httpRegisteredHandle("signOpen", dataSign::signOpenHandle);
  manager.httpRegisteredHandle("shops", dataShop::shopGetListHandle);
  manager.httpRegisteredHandle("nowItem", dataProp::currGetPropHandle);
}
