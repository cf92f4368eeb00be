#pragma once

#include "server/BoardFiller.h"
#include "server/Boards.h"
#include "server/ConnectionPool.h"
#include "server/Storage.h"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace updraft::server {

namespace pg {
class Connection;
}

// The shared store: one PostgreSQL database that many server processes may use at once, schema
// created and migrated when opened. Each request is one transaction on a pooled connection; a
// writing request locks the account it acts for first, and runs again when it loses to a
// concurrent one. The boards (in this process, or in Redis and shared) take a request's changes
// only once it has committed, and are filled from the database in the background when they are
// found empty: until then board queries throw BoardsFilling.
class PostgresStorage final : public Storage {
 public:
  static constexpr int kSchemaVersion = 6;
  static constexpr std::size_t kMaxConnections = 32;

  // Throws pg::Error when the database cannot be reached or is newer than this server.
  PostgresStorage(const std::string& url, Boards& boards);
  ~PostgresStorage() override;

  void transact(const std::function<void(StorageTransaction&)>& work) override;
  void read(const std::function<void(StorageTransaction&)>& work) override;
  // Fills the boards from every account, as they are in the database now, unless they are
  // complete; returns when they are (throws when the fill failed).
  void rebuildBoards();
  // Whether the boards are complete, waiting at most `patience` for a fill under way.
  bool waitForBoards(std::chrono::milliseconds patience);
  ConnectionPool<pg::Connection>::Use poolUse() const { return pool_.use(); }

 private:
  void migrate();
  // Loads every account onto the boards and marks them complete, unless stopped first.
  void fill(const std::function<bool()>& stopping);
  // Puts the accounts on the boards as the database holds them, and drops their marks.
  void putRight(const std::vector<std::int64_t>& ids);
  // Puts right the accounts a crash left unsettled (committed or not, their changes never
  // reached the boards).
  void settleLeftovers();
  // Sets an account's places and card as its row holds them, under the row's lock.
  void putOnBoards(pg::Connection& db, std::int64_t id);

  Boards& boards_;
  ConnectionPool<pg::Connection> pool_;
  std::mutex fillMutex_;
  std::unique_ptr<BoardFiller> filler_;  // last: its thread stops before the rest goes
};

}  // namespace updraft::server
