#pragma once
#include <nlohmann/json_fwd.hpp>

// The login at the end of the logo: sends the install's device id and face id, then asks for the
// player (LoginSession keeps it logged in from then on). Both ids are made on the first login
// (PlayerIdentity) and kept, even when that login fails.
class netLogin {
 public:
  static void login();
  // The login's payload, making the install's ids first if need be.
  static nlohmann::json payload();
};
