#pragma once
#include <functional>
#include <string>

class netChangeUserInfo {
 public:
  // An empty name changes the face alone. On success `then` runs, or else the success tip shows.
  static void changeUserInfo(const std::string& name, int icon, std::function<void()> then = nullptr);
  static void changeUserInfoCallback(const std::string& result);
};
