#pragma once
#include <string>

// The login at the end of the logo: sends the install's device id and face id, then asks for the
// player. Both ids are made on the first login (PlayerIdentity) and kept, even when that login
// fails.
class netLogin {
 public:
  static void login();
  static void loginCallback(const std::string& result);
};
