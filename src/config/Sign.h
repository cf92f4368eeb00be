#pragma once
#include <string>

#include "config/ConfigTable.h"

// The seven-day sign-in: id is the day, type the gift "item_count".
struct SignRow {
  int id;
  std::string type;
};
using SignTable = ConfigTable<SignRow>;

SignTable shippedSignTable();
