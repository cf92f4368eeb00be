#pragma once
#include <string>

class netChangeUserInfo {
 public:
  // An empty name changes the face alone. `announce` shows the success tip.
  static void changeUserInfo(const std::string& name, int icon, bool announce = true);
  static void changeUserInfoCallback(const std::string& result);
};
