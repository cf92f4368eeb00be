/*
 * Sorts the login answer into its places: token and server time go to the game info model, a new
 * device id to the player's stored identity. A token or device block of the wrong type is logged
 * and changes nothing.
 */
#include "app/data/dataLogin.h"

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/data/BlockLog.h"
#include "app/model/AppModel.h"
#include "app/model/GameInfoModel.h"
#include "app/model/PlayerIdentity.h"
#include "app/model/ReadWriter.h"

void dataLogin::accountHandle(const nlohmann::json&) {}

void dataLogin::tokenHandle(const nlohmann::json& block) {
  if (!acceptBlock(block.is_string(), "token")) return;
  appModel->getGameInfoModel()->setGameToken(block.get<std::string>());
}

void dataLogin::deviceHandle(const nlohmann::json& block) {
  // Signed and unsigned integers both pass; 12.0 or "12" does not.
  if (!acceptBlock(block.is_number_integer(), "device")) return;
  PlayerIdentity::storeNewDevice(readWriter->store(), block.get<std::int64_t>());
}

void dataLogin::timeHandle(const nlohmann::json& block) { appModel->getGameInfoModel()->setCurrServerTime(block); }
