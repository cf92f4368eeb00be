#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "config/ConfigError.h"

// One static table: its rows by id, in ascending id order. Row is a plain struct whose first
// member is `int id`.
template <class Row>
class ConfigTable {
 public:
  ConfigTable(std::string name, const std::vector<Row>& rows) : name_(std::move(name)) {
    for (const Row& row : rows) {
      if (!rows_.emplace(row.id, row).second)
        throw ConfigInvalid("table " + name_ + ": id " + std::to_string(row.id) + " appears twice");
    }
  }

  const std::string& name() const { return name_; }

  // The row with this id; a missing id raises the table's own error.
  const Row& get(int id) const {
    auto it = rows_.find(id);
    if (it == rows_.end()) throw ConfigIdMissing(name_, std::to_string(id));
    return it->second;
  }
  const Row* find(int id) const {
    auto it = rows_.find(id);
    return it == rows_.end() ? nullptr : &it->second;
  }
  bool contains(int id) const { return rows_.count(id) != 0; }

  const std::map<int, Row>& rows() const { return rows_; }
  std::size_t size() const { return rows_.size(); }

 private:
  std::string name_;
  std::map<int, Row> rows_;
};
