#pragma once

#include "server/MemoryBoards.h"
#include "server/Storage.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace updraft::server {

namespace sqlite {
class Database;
class FileLock;
}  // namespace sqlite
class GroupCommit;
class Metrics;

// The embedded store: one SQLite file in WAL mode, schema created and migrated when opened.
// Writes run on one connection in group commits; reads run on connections of their own, each
// on the snapshot it starts with. The boards, with the names and faces shown on them, are kept
// in memory (loaded when opened, changed by the writer and put back when a change fails), so
// this must be the only process writing the file.
class SqliteStorage final : public Storage {
 public:
  static constexpr int kSchemaVersion = 7;
  // The most write requests in one transaction.
  static constexpr std::size_t kMaxBatch = 512;

  // `metrics`, when given, counts the group commits.
  explicit SqliteStorage(const std::string& path, Metrics* metrics = nullptr);
  ~SqliteStorage() override;

  void transact(const std::function<void(StorageTransaction&)>& work) override;
  void read(const std::function<void(StorageTransaction&)>& work) override;

 private:
  class Writer;

  void migrate();
  void loadBoards();
  std::unique_ptr<sqlite::Database> takeReader();
  void giveBack(std::unique_ptr<sqlite::Database> reader);

  // The boards live in this process, so no other may change the file behind them: a second
  // server, or an admin command while this one serves, is refused while this is held.
  const std::string path_;
  std::unique_ptr<sqlite::FileLock> lock_;
  std::unique_ptr<sqlite::Database> db_;
  MemoryBoards boards_;
  std::unique_ptr<Writer> writer_;
  std::unique_ptr<GroupCommit> commits_;
  std::mutex readersMutex_;
  std::vector<std::unique_ptr<sqlite::Database>> idleReaders_;
};

}  // namespace updraft::server
