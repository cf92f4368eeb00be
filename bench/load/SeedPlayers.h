#pragma once

#include "config/DeviceIds.h"

#include <cstdint>
#include <string>

namespace updraft::load {

// The device of the first seeded player; the next ones follow it. Wide, as the game's are, so
// a seeded player logs in as a returning one; far above those the load tool makes new accounts
// with, which start at random multiples of 2^20 from kFirstWideDevice.
inline constexpr std::int64_t kFirstSeededDevice = kFirstWideDevice + (std::int64_t{1} << 51) + 1;

// Adds players with nicknames, stars and best scores spread over the boards, and the flight
// budget of an hour away, straight into the database file, so a server can be measured on a
// full board and with commits that the budget takes.
void seedPlayers(const std::string& databasePath, std::int64_t count);

}  // namespace updraft::load
