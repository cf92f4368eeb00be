/*
 * Opens the database, the leaderboards and the Redis client that the settings ask for, and hands
 * out the throttle paces and pool gauges that go with them. The constructor settles the whole
 * combination once. Afterwards the null state of postgres_ and redis_ tells poolGauges and paces
 * which backends are in use.
 */
#include "server/Backends.h"

#include "server/MemoryBoards.h"
#include "server/Postgres.h"
#include "server/PostgresStorage.h"
#include "server/RedisBoards.h"
#include "server/RedisPace.h"
#include "server/SqliteStorage.h"

#include <stdexcept>

namespace updraft::server {

Backends::Backends(const ServerSettings& settings, Opening opening) {
  // Anything other than the memory setting is taken as a Redis address, which parseUrl checks
  // further down.
  const bool redis = settings.boards != kMemoryBoards;
  if (!isPostgresUrl(settings.databasePath)) {
    if (redis || opening == Opening::RebuildBoards) {
      throw std::runtime_error("boards in Redis need a PostgreSQL database");
    }
    storage_ = std::make_unique<SqliteStorage>(settings.databasePath, settings.metrics.get());
    return;
  }
  if (redis) {
    const auto address = redis::parseUrl(settings.boards);
    if (!address) throw std::runtime_error("boards must be memory, redis://HOST:PORT or unix:///PATH");
    // Named after the database, which also proves it can be reached before anything else starts.
    database_ = pg::Connection(settings.databasePath).database();
    redis_ = std::make_unique<redis::Client>(*address);
    auto boards = std::make_unique<RedisBoards>(*redis_, database_);
    if (opening == Opening::RebuildBoards) boards->clear();
    boards_ = std::move(boards);
  } else if (opening == Opening::RebuildBoards) {
    throw std::runtime_error("boards in memory are filled at every start: nothing to rebuild");
  } else {
    boards_ = std::make_unique<MemoryBoards>();
  }
  auto postgres = std::make_unique<PostgresStorage>(settings.databasePath, *boards_);
  // The plain pointer is taken before the move, which leaves the local unique_ptr null.
  postgres_ = postgres.get();
  storage_ = std::move(postgres);
  if (opening == Opening::RebuildBoards) postgres_->rebuildBoards();
}

// Defined here, where the forward-declared member types are complete. Members go in reverse order
// of declaration: the store before the boards it refers to, and those before the Redis client.
Backends::~Backends() = default;

std::vector<Metrics::Gauge> Backends::poolGauges() const {
  std::vector<Metrics::Gauge> gauges;
  const auto add = [&](const char* pool, std::size_t open, std::size_t leased) {
    const std::string help = "Connections of a pool: open, and of those in use.";
    gauges.push_back({"updraft_pool_connections", help, std::string("pool=\"") + pool + "\",state=\"open\"",
                      static_cast<double>(open)});
    gauges.push_back({"updraft_pool_connections", help, std::string("pool=\"") + pool + "\",state=\"in use\"",
                      static_cast<double>(leased)});
  };
  if (postgres_) {
    const auto use = postgres_->poolUse();
    add("postgresql", use.open, use.leased);
  }
  if (redis_) {
    const auto use = redis_->poolUse();
    add("redis", use.open, use.leased);
  }
  return gauges;
}

Throttles::MakePace Backends::paces() {
  if (!redis_) return Throttles::inMemory();
  // The function keeps this object's address and its paces refer to redis_, so neither may outlive
  // the Backends. For database "game" and name "x" the prefix is "updraft:game:pace:x:".
  return [this](const std::string& name, double burst, double secondsPerTry) -> std::unique_ptr<Pace> {
    return std::make_unique<RedisPace>(*redis_, "updraft:" + database_ + ":pace:" + name + ":", burst, secondsPerTry);
  };
}

}  // namespace updraft::server
