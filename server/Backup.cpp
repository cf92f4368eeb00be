/*
 * Copies a SQLite database to a backup file and back again. Backup writes a partial file, syncs
 * it, renames it and syncs the folder. Restore takes the file lock first and checks the backup
 * before it opens the target.
 */
#include "server/Backup.h"

#include "server/Sqlite.h"
#include "server/SqliteStorage.h"

#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>

namespace updraft::server {

namespace {

void mustExist(const std::string& path) {
  if (!std::filesystem::is_regular_file(path)) throw std::runtime_error("no database file " + path);
}

void syncPath(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0) {
    if (fd >= 0) ::close(fd);
    throw std::runtime_error("cannot sync " + path);
  }
  ::close(fd);
}

std::string folderOf(const std::string& path) {
  const auto folder = std::filesystem::path(path).parent_path();
  return folder.empty() ? "." : folder.string();
}

}  // namespace

void backupDatabase(const std::string& database, const std::string& backup) {
  mustExist(database);
  const std::string partial = backup + ".partial";
  // Clears what an interrupted backup may have left, so the copy starts from a new file; a missing
  // file is no error here.
  std::filesystem::remove(partial);
  {
    sqlite::Database source(database);
    sqlite::Database copy(partial);
    source.copyInto(copy);
    // One file, whatever the journal mode was: a backup is copied and moved as it stands.
    copy.execute("PRAGMA journal_mode = DELETE");
  }
  // The block above has closed both databases by now. The content must be on disk before the
  // rename, or a crash could leave the final name on an incomplete file; syncing the folder then
  // makes the rename itself last.
  syncPath(partial);
  std::filesystem::rename(partial, backup);
  syncPath(folderOf(backup));
}

void restoreDatabase(const std::string& backup, const std::string& database) {
  mustExist(backup);
  // Held until the function returns, and released only after both databases declared below it are
  // closed.
  const sqlite::FileLock notServed(database);
  sqlite::Database source(backup);
  auto& check = source.prepare("PRAGMA integrity_check");
  if (!check.step() || check.text(0) != "ok") throw std::runtime_error(backup + " is damaged: " + check.text(0));
  source.resetAll();
  auto& version = source.prepare("PRAGMA user_version");
  version.step();
  if (version.integer(0) > SqliteStorage::kSchemaVersion) {
    throw std::runtime_error(backup + " comes from a newer server (schema " + std::to_string(version.integer(0)) + ")");
  }
  source.resetAll();
  sqlite::Database target(database);
  source.copyInto(target);
}

}  // namespace updraft::server
