#pragma once
#include <string>

// The login at the end of the logo: sends the install's device id and face id, then asks for the
// player. Both ids are made on the first login and kept, even when that login fails.
class netLogin {
 public:
  static void login();
  static void loginCallback(const std::string& result);
  // The device id made from a time: its decimal digits reversed, the first six read as a number.
  static int deviceIdFromTime(long long wholeSeconds);
};
