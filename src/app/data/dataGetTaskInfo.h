#pragma once
#include <nlohmann/json_fwd.hpp>

class dataGetTaskInfo {
 public:
  // "task": the server's task list.
  static void taskHandle(const nlohmann::json& block);
};
