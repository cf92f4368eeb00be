#pragma once
#include <nlohmann/json_fwd.hpp>

// Blocks of the sign-in answers.
class dataSign {
 public:
  // "signList": the seven day statuses; opens the calendar once the whole answer is stored.
  static void signStatusHandle(const nlohmann::json& block);
  // "nowDay": today's day of the cycle.
  static void currSignDayHandle(const nlohmann::json& block);
  // "isSignOver": every gift of the cycle taken.
  static void isSignRewardOverHandle(const nlohmann::json& block);
  // "signOpen": a day can be taken now (the menu's sign-in button shakes then).
  static void signOpenHandle(const nlohmann::json& block);
};
