#include "app/model/SignModel.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/model/ServerBlock.h"

void SignModel::setCurrSignStatus(const nlohmann::json& block) {
  if (auto statuses = serverBlock::statusesById(block)) signStatusInfo = std::move(*statuses);
  else std::fprintf(stderr, "signList: unreadable block %s, statuses kept\n", serverBlock::brief(block).c_str());
}

void SignModel::setCurrSignDay(const nlohmann::json& day) {
  if (auto d = serverBlock::integer<int>(day)) currSignDay = *d;
  else std::fprintf(stderr, "nowDay: unreadable value %s, day kept\n", serverBlock::brief(day).c_str());
}

void SignModel::setHaveGetAllSignReward(const nlohmann::json& over) {
  if (auto o = serverBlock::flag(over)) haveGetAllSignReward = *o;
  else std::fprintf(stderr, "isSignOver: unreadable value %s, flag kept\n", serverBlock::brief(over).c_str());
}
