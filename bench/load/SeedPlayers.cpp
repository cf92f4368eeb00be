#include "SeedPlayers.h"

#include "server/Nickname.h"
#include "server/SqliteStorage.h"

#include <algorithm>
#include <random>

namespace updraft::load {

namespace {
// Small transactions: the store keeps each request's savepoint journal in memory, where a
// savepoint that changes thousands of pages grows slow.
constexpr std::int64_t kPlayersPerTransaction = 100;
}  // namespace

void seedPlayers(const std::string& databasePath, std::int64_t count) {
  server::SqliteStorage storage(databasePath);
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> score(0.0, 10'000.0);
  std::uniform_int_distribution<std::int64_t> gold(0, 10'000);
  std::uniform_int_distribution<int> face(1, 4);
  // Devices far from those the load tool logs in with.
  const std::int64_t firstDevice = std::int64_t{1} << 50;
  for (std::int64_t done = 0; done < count; done += kPlayersPerTransaction) {
    storage.transact([&](server::StorageTransaction& tx) {
      for (std::int64_t i = done; i < std::min(count, done + kPlayersPerTransaction); ++i) {
        const auto id = tx.createAccount(firstDevice + i, face(random));
        tx.setNickname(id, server::defaultNickname(id));
        tx.addGold(id, gold(random));
        tx.raiseBestScore(id, score(random));
      }
    });
  }
}

}  // namespace updraft::load
