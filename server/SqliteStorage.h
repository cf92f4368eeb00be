#pragma once

#include "server/Storage.h"

#include <memory>
#include <mutex>
#include <string>

namespace updraft::server {

namespace sqlite {
class Database;
}

// The embedded store: one SQLite file in WAL mode, schema created and migrated when opened.
// Requests run one at a time on one connection, each in its own immediate transaction.
class SqliteStorage final : public Storage {
public:
  static constexpr int kSchemaVersion = 1;

  explicit SqliteStorage(const std::string& path);
  ~SqliteStorage() override;

  void transact(const std::function<void(StorageTransaction&)>& work) override;

private:
  void migrate();

  std::mutex mutex_;
  std::unique_ptr<sqlite::Database> db_;
};

}  // namespace updraft::server
