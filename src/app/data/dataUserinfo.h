#pragma once
#include <nlohmann/json_fwd.hpp>

// Blocks of the player answer.
class dataUserinfo {
 public:
  // "user": the player record, then NTF_UPDATE_USERINFO.
  static void userHandle(const nlohmann::json& block);
  // "levels": level progress no screen reads; dropped.
  static void levelsHandle(const nlohmann::json& block);
  // "items": accepted, nothing reads it.
  static void itemInfoHandle(const nlohmann::json& block);
};
