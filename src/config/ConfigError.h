#pragma once
#include <stdexcept>
#include <string>

// A lookup of an id that a static table does not hold. The message is the one the game logs:
// "配置表<table>.xlsx不存在id = <id> !".
class ConfigIdMissing : public std::runtime_error {
 public:
  ConfigIdMissing(const std::string& table, const std::string& id);
};

// A static table whose contents cannot be used (a list that does not parse, a reference to a
// missing row, a count without its list).
class ConfigInvalid : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
