/*
 * Static request and callback for changing the player's name and icon.
 */
#pragma once
#include <string>

class netChangeUserInfo {
 public:
  static void changeUserInfo(const std::string& name, int icon);
  static void changeUserInfoCallback(const std::string& result);
};
