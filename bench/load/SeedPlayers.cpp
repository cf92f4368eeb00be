#include "SeedPlayers.h"

#include "server/Nickname.h"
#include "server/ServerSettings.h"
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
  // Each holds the longest run's flight, as a player who has been away for an hour does: enough
  // for a run of commits as fast as the load tool sends them.
  const server::FlightBalance banked{server::ServerLimits{}.longestRunSeconds, server::systemNow()};
  for (std::int64_t done = 0; done < count; done += kPlayersPerTransaction) {
    storage.transact([&](server::StorageTransaction& tx) {
      for (std::int64_t i = done; i < std::min(count, done + kPlayersPerTransaction); ++i) {
        const auto id = tx.createAccount(kFirstSeededDevice + i, face(random));
        tx.setNickname(id, server::defaultNickname(id));
        tx.addGold(id, gold(random));
        tx.raiseBestScore(id, score(random));
        tx.setFlightBalance(id, banked);
      }
    });
  }
}

}  // namespace updraft::load
