#pragma once

#include "server/Metrics.h"
#include "server/ServerSettings.h"
#include "server/Storage.h"
#include "server/Throttles.h"

#include <memory>
#include <string>
#include <vector>

namespace updraft::server {

class Boards;
class PostgresStorage;
namespace redis {
class Client;
}

// The store and the boards the settings name: a SQLite file with its boards in memory, or a
// PostgreSQL database with boards in memory or in Redis.
class Backends {
 public:
  enum class Opening { Serve, RebuildBoards };

  // Throws std::runtime_error when a backend cannot be reached or opened. Opened to rebuild,
  // the Redis boards are emptied first and filled again from the database.
  explicit Backends(const ServerSettings& settings, Opening opening = Opening::Serve);
  ~Backends();
  Backends(const Backends&) = delete;
  Backends& operator=(const Backends&) = delete;

  Storage& storage() { return *storage_; }
  // Where the server keeps its paces: with the boards in Redis, shared by every instance.
  Throttles::MakePace paces();
  // The PostgreSQL and Redis connection pools' use, for the metrics (none with SQLite).
  std::vector<Metrics::Gauge> poolGauges() const;

 private:
  std::unique_ptr<redis::Client> redis_;
  std::string database_;
  std::unique_ptr<Boards> boards_;
  std::unique_ptr<Storage> storage_;
  PostgresStorage* postgres_ = nullptr;  // storage_, when it is PostgreSQL
};

}  // namespace updraft::server
