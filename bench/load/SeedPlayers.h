#pragma once

#include <cstdint>
#include <string>

namespace updraft::load {

// Adds players with nicknames, stars and best scores spread over the boards, straight into the
// database file, so a server can be measured on a full board.
void seedPlayers(const std::string& databasePath, std::int64_t count);

}  // namespace updraft::load
