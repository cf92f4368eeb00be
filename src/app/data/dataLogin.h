#pragma once
#include <nlohmann/json_fwd.hpp>

// Blocks of the login answer.
class dataLogin {
 public:
  // "account": accepted, nothing reads it.
  static void accountHandle(const nlohmann::json& block);
  // "token": sent with every later request.
  static void tokenHandle(const nlohmann::json& block);
  // "device": a wide device id in place of the old one just sent, stored at once.
  static void deviceHandle(const nlohmann::json& block);
  // "time": the server's clock.
  static void timeHandle(const nlohmann::json& block);
};
