#include "server/Blocks.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace updraft::server {

namespace {

// Scores are kept with their fraction but shown in whole metres.
std::int64_t shownValue(double value) { return static_cast<std::int64_t>(std::floor(value)); }

}  // namespace

UserFacts userFacts(StorageTransaction& tx, std::int64_t accountId) {
  auto account = tx.account(accountId);
  if (!account) throw std::logic_error("account vanished: " + std::to_string(accountId));
  return {std::move(*account), tx.ownedPlanes(accountId)};
}

nlohmann::json userBlock(const UserFacts& facts) {
  const Account& account = facts.account;
  return {
      {"id", account.id},
      {"name", account.nickname},
      {"now_gold", account.gold},
      {"icon", std::to_string(account.face)},
      {"now_plane", account.currentPlane},
      // The game reads this as the text of a JSON array.
      {"planes", nlohmann::json(facts.planes).dump()},
      // The player's own best, verified or not; the boards show only the verified one.
      {"score", shownValue(std::max(account.bestScore.value_or(0.0), account.unverifiedBest.value_or(0.0)))},
  };
}

nlohmann::json userBlock(StorageTransaction& tx, std::int64_t accountId) { return userBlock(userFacts(tx, accountId)); }

nlohmann::json rankBlock(const std::vector<RankedAccount>& entries) {
  // Every ranking answer holds these rows: filled in place, as an initializer list would copy
  // each value twice.
  nlohmann::json::array_t block(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto& entry = entries[i];
    auto& row = block[i];
    row["uid"] = entry.id;
    row["nickname"] = entry.nickname;
    row["score"] = shownValue(entry.value);
    row["ranking"] = entry.place;
    row["icon"] = std::to_string(entry.face);
  }
  return nlohmann::json(std::move(block));
}

nlohmann::json shopsBlock(StorageTransaction& tx, const GameTables& tables, std::int64_t accountId) {
  const auto account = tx.account(accountId);
  const auto owned = tx.ownedPlanes(accountId);
  auto block = nlohmann::json::array();
  for (const auto& offer : tables.offers()) {
    const bool isOwned = std::find(owned.begin(), owned.end(), offer.shopId) != owned.end();
    int status = 0;
    if (account && account->currentPlane == offer.shopId) {
      status = 2;
    } else if (isOwned) {
      status = 1;
    } else if (offer.signDay > 0) {
      status = -1;
    }
    block.push_back(status);
  }
  return block;
}

nlohmann::json itemBlock(const Gift& gift) { return {{std::to_string(gift.itemId), gift.count}}; }

}  // namespace updraft::server
