#pragma once
#include <string>

#include "config/ConfigTable.h"

// The tip shown for each error code the server answers with.
struct ErrorCodeRow {
  int id;
  std::string msg;
};
using ErrorCodeTable = ConfigTable<ErrorCodeRow>;

ErrorCodeTable shippedErrorCodeTable();
