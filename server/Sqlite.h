#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace updraft::server::sqlite {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A prepared statement; parameters are bound by position from 1, columns read from 0.
class Statement {
 public:
  explicit Statement(sqlite3_stmt* stmt) : stmt_(stmt) {}

  Statement& bind(int index, std::int64_t value);
  Statement& bind(int index, double value);
  Statement& bind(int index, std::string_view value);
  Statement& bindBlob(int index, std::string_view bytes);
  Statement& bindNull(int index);

  bool step();  // true while a row is available
  void run();   // steps to completion

  std::int64_t integer(int column) const;
  double real(int column) const;
  std::string text(int column) const;
  bool isNull(int column) const;

 private:
  friend class Database;
  void reset();
  sqlite3_stmt* stmt_;
  bool handedOut_ = false;
};

class Database {
 public:
  explicit Database(const std::string& path);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  void execute(const std::string& sql);
  // Cached per SQL text; the statement comes back reset with no bindings.
  Statement& prepare(std::string_view sql);
  // Ends every statement prepared since the last call, so a commit never waits on a reader.
  void resetAll();
  bool inTransaction() const;
  std::int64_t lastInsertId() const;
  // Rows the last INSERT, UPDATE or DELETE changed.
  std::int64_t changes() const;
  // Called after every commit with the pages the WAL then holds; in place of the automatic
  // checkpoints, which this connection no longer runs.
  void onCommit(std::function<void(int walPages)> hook);
  struct Checkpointed {
    int walPages = 0;
    int copiedPages = 0;
  };
  // Copies the WAL's pages into the database file. Passive: what no reader or writer holds up,
  // waiting for nobody. Restart: all of it, waiting for the readers of the WAL to finish, so
  // that the next write starts the WAL from its beginning; for a connection with no
  // transaction, and the only writer. Throws when the copy fails; a busy one copies less.
  Checkpointed checkpoint(bool restart);
  // Copies the whole database, as one consistent snapshot, over the target's (SQLite's backup:
  // in WAL mode the writers of this one go on meanwhile).
  void copyInto(Database& target);

 private:
  [[noreturn]] void fail(std::string_view what) const;

  // Found by their text without building a string: a request prepares a dozen statements.
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, Statement, TextHash, std::equal_to<>> statements_;
  // Handed out since the last resetAll, each once.
  std::vector<Statement*> handedOut_;
  std::function<void(int)> onCommit_;
};

// An exclusive lock on a database file for as long as it lives, taken by every process that
// would change the file behind a server's back; throws Error when another process holds it.
class FileLock {
 public:
  explicit FileLock(const std::string& path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_;
};

}  // namespace updraft::server::sqlite
