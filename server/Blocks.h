#pragma once

#include "server/GameTables.h"
#include "server/Storage.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <vector>

namespace updraft::server {

// What the player's block shows, read inside a transaction, so the block can be made after it.
struct UserFacts {
  Account account;
  std::vector<int> planes;
};
UserFacts userFacts(StorageTransaction& tx, std::int64_t accountId);

// The data blocks the game reads, built from the stored state.
nlohmann::json userBlock(const UserFacts& facts);
nlohmann::json userBlock(StorageTransaction& tx, std::int64_t accountId);
nlohmann::json rankBlock(const std::vector<RankedAccount>& entries);
nlohmann::json shopsBlock(StorageTransaction& tx, const GameTables& tables, std::int64_t accountId);
// {"<item id>": count}
nlohmann::json itemBlock(const Gift& gift);

}  // namespace updraft::server
