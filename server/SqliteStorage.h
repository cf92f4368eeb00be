#pragma once

#include "server/RankIndex.h"
#include "server/Storage.h"

#include <memory>
#include <mutex>
#include <string>

namespace updraft::server {

namespace sqlite {
class Database;
}

// The embedded store: one SQLite file in WAL mode, schema created and migrated when opened.
// Requests run one at a time on one connection, each in its own immediate transaction. The
// boards are also kept in memory (loaded when opened, changed with every transaction and put
// back when one fails), so this must be the only process writing the file.
class SqliteStorage final : public Storage {
public:
  static constexpr int kSchemaVersion = 2;

  struct Boards {
    RankIndex score;
    RankIndex gold;
  };

  explicit SqliteStorage(const std::string& path);
  ~SqliteStorage() override;

  void transact(const std::function<void(StorageTransaction&)>& work) override;

private:
  void migrate();
  void loadBoards();

  std::mutex mutex_;
  std::unique_ptr<sqlite::Database> db_;
  Boards boards_;
};

}  // namespace updraft::server
