/*
 * Wraps SQLite's C interface so that failures become Error exceptions and handles close
 * themselves. A Database owns one connection and a cache of prepared statements; prepare lends one
 * out, the caller binds, steps and reads it, and resetAll ends those lent out so that a
 * transaction can finish. The connection is opened without SQLite's own mutex, so one thread at a
 * time may use it. FileLock stands apart and turns away a second process that asks for the same
 * lock.
 */
#include "server/Sqlite.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <sqlite3.h>

namespace updraft::server::sqlite {

namespace {

void check(sqlite3_stmt* stmt, int rc) {
  if (rc != SQLITE_OK) throw Error(sqlite3_errmsg(sqlite3_db_handle(stmt)));
}

}  // namespace

Statement& Statement::bind(int index, std::int64_t value) {
  check(stmt_, sqlite3_bind_int64(stmt_, index, value));
  return *this;
}

Statement& Statement::bind(int index, double value) {
  check(stmt_, sqlite3_bind_double(stmt_, index, value));
  return *this;
}

Statement& Statement::bind(int index, std::string_view value) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view may die before the statement runs.
  check(stmt_, sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
  return *this;
}

Statement& Statement::bindBlob(int index, std::string_view bytes) {
  check(stmt_, sqlite3_bind_blob64(stmt_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT));
  return *this;
}

Statement& Statement::bindNull(int index) {
  check(stmt_, sqlite3_bind_null(stmt_, index));
  return *this;
}

bool Statement::step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  throw Error(sqlite3_errmsg(sqlite3_db_handle(stmt_)));
}

void Statement::run() {
  // Rows are thrown away, so this also finishes a RETURNING statement whose row has been read.
  while (step()) {
  }
}

std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(stmt_, column); }

double Statement::real(int column) const { return sqlite3_column_double(stmt_, column); }

std::string Statement::text(int column) const {
  // The text is asked for before its length, so the length is that of the UTF-8 form. NULL reads
  // as an empty string.
  const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  return data ? std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}

bool Statement::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

void Statement::reset() {
  // A failed step's code comes back from the reset too, but step has already thrown it. Reset
  // alone keeps the old bindings, hence the second call.
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

Database::Database(const std::string& path) {
  // Counting every allocation takes one mutex process-wide, for figures nobody reads. Only
  // possible before the first connection opens.
  static const int unused = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  (void)unused;
  const int rc =
      sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw Error("cannot open database " + path + ": " + message);
  }
  sqlite3_extended_result_codes(db_, 1);
  // Connections opened together (the start-up loaders, the readers) wait for each other's locks.
  sqlite3_busy_timeout(db_, 5000);
}

Database::~Database() {
  // Statements go first: sqlite3_close refuses a connection that still has unfinalized ones.
  for (auto& [sql, statement] : statements_) sqlite3_finalize(statement.stmt_);
  sqlite3_close(db_);
}

void Database::execute(const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    const std::string text = message ? message : "unknown error";
    sqlite3_free(message);
    throw Error(text);
  }
}

// Map entries stay put when the map grows, so the reference returned and the pointer in handedOut_
// hold until the database closes. Asking for the same SQL again restarts the same statement, so
// its earlier rows must have been read by then.
Statement& Database::prepare(std::string_view sql) {
  auto found = statements_.find(sql);
  if (found == statements_.end()) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) !=
        SQLITE_OK) {
      fail("prepare");
    }
    found = statements_.emplace(std::string(sql), Statement(stmt)).first;
  }
  Statement& statement = found->second;
  statement.reset();
  if (!statement.handedOut_) {
    statement.handedOut_ = true;
    handedOut_.push_back(&statement);
  }
  return statement;
}

void Database::resetAll() {
  for (Statement* statement : handedOut_) {
    statement->reset();
    statement->handedOut_ = false;
  }
  handedOut_.clear();
}

bool Database::inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

std::int64_t Database::lastInsertId() const { return sqlite3_last_insert_rowid(db_); }

std::int64_t Database::changes() const { return sqlite3_changes64(db_); }

void Database::onCommit(std::function<void(int walPages)> hook) {
  onCommit_ = std::move(hook);
  // SQLite keeps the raw pointer to this object, which can be neither copied nor moved. The hook
  // is stored first because the callback calls it.
  sqlite3_wal_hook(
      db_,
      [](void* self, sqlite3*, const char*, int pages) {
        static_cast<Database*>(self)->onCommit_(pages);
        return SQLITE_OK;
      },
      this);
}

Database::Checkpointed Database::checkpoint(bool restart) {
  Checkpointed result;
  const int rc = sqlite3_wal_checkpoint_v2(db_, "main", restart ? SQLITE_CHECKPOINT_RESTART : SQLITE_CHECKPOINT_PASSIVE,
                                           &result.walPages, &result.copiedPages);
  if (rc != SQLITE_OK && rc != SQLITE_BUSY) fail("checkpoint");
  return result;
}

void Database::fail(std::string_view what) const { throw Error(std::string(what) + ": " + sqlite3_errmsg(db_)); }

void Database::copyInto(Database& target) {
  sqlite3_backup* backup = sqlite3_backup_init(target.db_, "main", db_, "main");
  if (!backup) target.fail("backup");
  int rc = SQLITE_OK;
  // A writer of the target's file, or a checkpoint of this one, may hold a lock for a moment.
  for (int attempt = 0; attempt < 1000; ++attempt) {
    // Minus one copies all remaining pages in one step. Up to 1000 tries with 10 ms between them
    // add about ten seconds of sleep at most.
    rc = sqlite3_backup_step(backup, -1);
    if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED) break;
    sqlite3_sleep(10);
  }
  sqlite3_backup_finish(backup);
  if (rc != SQLITE_DONE) throw Error(std::string("backup failed: ") + sqlite3_errstr(rc));
}

// flock does not wait here, so a held lock fails at once, and closing the descriptor releases it.
// O_CLOEXEC keeps programs the server starts from inheriting it.
FileLock::FileLock(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
  if (fd_ >= 0 && flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
  if (fd_ >= 0) ::close(fd_);
  throw Error("the database " + path +
              " is in use by another server process (moderation goes to that server: "
              "updraft-server admin --server ADMIN_ADDRESS)");
}

FileLock::~FileLock() { ::close(fd_); }

}  // namespace updraft::server::sqlite
