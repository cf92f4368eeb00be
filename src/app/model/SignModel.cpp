/*
 * Each setter that takes a server value reads it into an optional first and assigns only when that
 * holds something, so a bad value leaves the earlier state and a warning in the log.
 */
#include "app/model/SignModel.h"

#include <nlohmann/json.hpp>

#include "app/model/ServerBlock.h"
#include "engine/log/Log.h"

void SignModel::setCurrSignStatus(const nlohmann::json& block) {
  if (auto statuses = serverBlock::statusesById(block))
    signStatusInfo = std::move(*statuses);
  else
    engine::log::warn("signList: unreadable block %s, statuses kept", serverBlock::brief(block).c_str());
}

void SignModel::setCurrSignDay(const nlohmann::json& day) {
  if (auto d = serverBlock::integer<int>(day))
    currSignDay = *d;
  else
    engine::log::warn("nowDay: unreadable value %s, day kept", serverBlock::brief(day).c_str());
}

void SignModel::setHaveGetAllSignReward(const nlohmann::json& over) {
  if (auto o = serverBlock::flag(over))
    haveGetAllSignReward = *o;
  else
    engine::log::warn("isSignOver: unreadable value %s, flag kept", serverBlock::brief(over).c_str());
}

// The result tells a real change from a repeat: from closed, setting true twice returns true, then
// false.
bool SignModel::setSignOpen(bool open) {
  if (signOpen == open) return false;
  signOpen = open;
  return true;
}
