#pragma once
#include <map>

#include <nlohmann/json_fwd.hpp>

// The seven-day sign-in state of the last calendar answer.
class SignModel {
 public:
  // The "signList" block: GameConfig::giftGetStatus values by day 1..7, as an array (day 1
  // first) or an object keyed by day. It replaces every status; an unreadable block keeps them.
  void setCurrSignStatus(const nlohmann::json& block);
  const std::map<int, int>& getCurrSignStatusInfo() const { return signStatusInfo; }
  // The "nowDay" block, a number or numeric text; anything else keeps the day.
  void setCurrSignDay(const nlohmann::json& day);
  int getCurrSignDay() const { return currSignDay; }
  // The "isSignOver" block, a boolean (or a number, non-zero meaning all taken).
  void setHaveGetAllSignReward(const nlohmann::json& over);
  bool getHaveGetAllSignReward() const { return haveGetAllSignReward; }
  // Whether a day can be taken now: the "signOpen" block of the player answer, then whatever
  // the last "signList" says. Unknown (no answer yet) counts as closed. True when it changed.
  bool setSignOpen(bool open);
  bool isSignOpen() const { return signOpen; }

 private:
  std::map<int, int> signStatusInfo;
  int currSignDay = 0;
  bool haveGetAllSignReward = false;
  bool signOpen = false;
};
