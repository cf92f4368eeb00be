#include "server/SqliteStorage.h"

#include "server/Sqlite.h"

#include <array>
#include <string_view>

namespace updraft::server {

namespace {

using sqlite::Database;
using sqlite::Statement;

// Each entry moves the schema one version up; a database is never moved down.
constexpr std::array<std::string_view, SqliteStorage::kSchemaVersion> kMigrations = {
    R"sql(
      CREATE TABLE account (
        id INTEGER PRIMARY KEY,
        device INTEGER NOT NULL UNIQUE,
        nickname TEXT NOT NULL,
        face INTEGER NOT NULL,
        gold INTEGER NOT NULL CHECK (gold >= 0),
        gold_order INTEGER NOT NULL,
        current_plane INTEGER NOT NULL,
        best_score REAL,
        score_order INTEGER,
        sign_days INTEGER NOT NULL DEFAULT 0,
        last_sign_day INTEGER
      );
      CREATE INDEX account_gold_board ON account (gold DESC, gold_order);
      CREATE INDEX account_score_board ON account (best_score DESC, score_order);
      CREATE TABLE owned_plane (
        account_id INTEGER NOT NULL REFERENCES account (id),
        plane INTEGER NOT NULL,
        PRIMARY KEY (account_id, plane)
      ) WITHOUT ROWID;
      CREATE TABLE session (
        token_hash BLOB PRIMARY KEY,
        account_id INTEGER NOT NULL REFERENCES account (id),
        expires_at INTEGER NOT NULL
      ) WITHOUT ROWID;
      CREATE INDEX session_account ON session (account_id);
      -- Hands out the order in which board values were reached, to break ties.
      CREATE TABLE counter (name TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;
      INSERT INTO counter VALUES ('board_order', 0);
    )sql",
};

// The columns a board sorts by; fixed names, never taken from a request.
struct BoardColumns {
  std::string value;
  std::string order;
};

const BoardColumns& columnsOf(Board board) {
  static const BoardColumns score{"best_score", "score_order"};
  static const BoardColumns gold{"gold", "gold_order"};
  return board == Board::Score ? score : gold;
}

RankedAccount rankedFrom(Statement& row, std::int64_t place) {
  return RankedAccount{row.integer(0), row.text(1), static_cast<int>(row.integer(2)), row.real(3),
                       place};
}

class SqliteTransaction final : public StorageTransaction {
public:
  explicit SqliteTransaction(Database& db) : db_(db) {}

  std::optional<Account> account(std::int64_t id) override {
    auto& row = db_.prepare(
        "SELECT id, device, nickname, face, gold, current_plane, best_score, sign_days, "
        "last_sign_day FROM account WHERE id = ?");
    row.bind(1, id);
    if (!row.step()) return std::nullopt;
    Account account;
    account.id = row.integer(0);
    account.device = row.integer(1);
    account.nickname = row.text(2);
    account.face = static_cast<int>(row.integer(3));
    account.gold = row.integer(4);
    account.currentPlane = static_cast<int>(row.integer(5));
    if (!row.isNull(6)) account.bestScore = row.real(6);
    account.signDaysTaken = static_cast<int>(row.integer(7));
    if (!row.isNull(8)) account.lastSignDay = row.integer(8);
    return account;
  }

  std::optional<std::int64_t> accountOfDevice(std::int64_t device) override {
    auto& row = db_.prepare("SELECT id FROM account WHERE device = ?");
    row.bind(1, device);
    if (!row.step()) return std::nullopt;
    return row.integer(0);
  }

  std::int64_t createAccount(std::int64_t device, int face) override {
    db_.prepare(
           "INSERT INTO account (device, nickname, face, gold, gold_order, current_plane) "
           "VALUES (?, '', ?, 0, ?, 1)")
        .bind(1, device)
        .bind(2, std::int64_t{face})
        .bind(3, nextBoardOrder())
        .run();
    const std::int64_t id = db_.lastInsertId();
    addPlane(id, 1);
    return id;
  }

  void setNickname(std::int64_t id, const std::string& nickname) override {
    db_.prepare("UPDATE account SET nickname = ? WHERE id = ?").bind(1, nickname).bind(2, id).run();
  }

  void setFace(std::int64_t id, int face) override {
    db_.prepare("UPDATE account SET face = ? WHERE id = ?")
        .bind(1, std::int64_t{face})
        .bind(2, id)
        .run();
  }

  void addGold(std::int64_t id, std::int64_t amount) override {
    if (amount == 0) return;
    db_.prepare("UPDATE account SET gold = gold + ?, gold_order = ? WHERE id = ?")
        .bind(1, amount)
        .bind(2, nextBoardOrder())
        .bind(3, id)
        .run();
  }

  bool spendGold(std::int64_t id, std::int64_t amount) override {
    db_.prepare("UPDATE account SET gold = gold - ?1, gold_order = ?2 WHERE id = ?3 AND gold >= ?1")
        .bind(1, amount)
        .bind(2, nextBoardOrder())
        .bind(3, id)
        .run();
    return db_.changes() == 1;
  }

  void raiseBestScore(std::int64_t id, double score) override {
    db_.prepare(
           "UPDATE account SET best_score = ?1, score_order = ?2 "
           "WHERE id = ?3 AND (best_score IS NULL OR best_score < ?1)")
        .bind(1, score)
        .bind(2, nextBoardOrder())
        .bind(3, id)
        .run();
  }

  std::vector<int> ownedPlanes(std::int64_t id) override {
    auto& rows = db_.prepare("SELECT plane FROM owned_plane WHERE account_id = ? ORDER BY plane");
    rows.bind(1, id);
    std::vector<int> planes;
    while (rows.step()) planes.push_back(static_cast<int>(rows.integer(0)));
    return planes;
  }

  void addPlane(std::int64_t id, int plane) override {
    db_.prepare("INSERT OR IGNORE INTO owned_plane (account_id, plane) VALUES (?, ?)")
        .bind(1, id)
        .bind(2, std::int64_t{plane})
        .run();
  }

  void setCurrentPlane(std::int64_t id, int plane) override {
    db_.prepare("UPDATE account SET current_plane = ? WHERE id = ?")
        .bind(1, std::int64_t{plane})
        .bind(2, id)
        .run();
  }

  void recordSignIn(std::int64_t id, int daysTaken, std::int64_t day) override {
    db_.prepare("UPDATE account SET sign_days = ?, last_sign_day = ? WHERE id = ?")
        .bind(1, std::int64_t{daysTaken})
        .bind(2, day)
        .bind(3, id)
        .run();
  }

  void saveSession(const std::string& tokenHash, const Session& session) override {
    db_.prepare("INSERT INTO session (token_hash, account_id, expires_at) VALUES (?, ?, ?)")
        .bindBlob(1, tokenHash)
        .bind(2, session.accountId)
        .bind(3, session.expiresAt)
        .run();
  }

  std::optional<Session> session(const std::string& tokenHash) override {
    auto& row = db_.prepare("SELECT account_id, expires_at FROM session WHERE token_hash = ?");
    row.bindBlob(1, tokenHash);
    if (!row.step()) return std::nullopt;
    return Session{row.integer(0), row.integer(1)};
  }

  void dropExpiredSessions(std::int64_t accountId, std::int64_t now) override {
    db_.prepare("DELETE FROM session WHERE account_id = ? AND expires_at <= ?")
        .bind(1, accountId)
        .bind(2, now)
        .run();
  }

  std::vector<RankedAccount> top(Board board, int count) override {
    const auto& c = columnsOf(board);
    auto& rows = db_.prepare("SELECT id, nickname, face, " + c.value + " FROM account WHERE " +
                             c.value + " IS NOT NULL ORDER BY " + c.value + " DESC, " + c.order +
                             " LIMIT ?");
    rows.bind(1, std::int64_t{count});
    std::vector<RankedAccount> ranked;
    while (rows.step()) ranked.push_back(rankedFrom(rows, static_cast<std::int64_t>(ranked.size()) + 1));
    return ranked;
  }

  std::vector<RankedAccount> around(Board board, std::int64_t id, int before, int after) override {
    const auto& c = columnsOf(board);
    auto& self = db_.prepare("SELECT id, nickname, face, " + c.value + ", " + c.order +
                             " FROM account WHERE id = ? AND " + c.value + " IS NOT NULL");
    self.bind(1, id);
    if (!self.step()) return {};
    const double value = self.real(3);
    const std::int64_t order = self.integer(4);
    const std::string ahead = "(" + c.value + " > ?1 OR (" + c.value + " = ?1 AND " + c.order + " < ?2))";
    const std::string behind = "(" + c.value + " < ?1 OR (" + c.value + " = ?1 AND " + c.order + " > ?2))";

    auto& counted = db_.prepare("SELECT count(*) FROM account WHERE " + ahead);
    counted.bind(1, value).bind(2, order);
    counted.step();
    const std::int64_t place = counted.integer(0) + 1;
    RankedAccount own = rankedFrom(self, place);

    std::vector<RankedAccount> ranked;
    auto& up = db_.prepare("SELECT id, nickname, face, " + c.value + " FROM account WHERE " + ahead +
                           " ORDER BY " + c.value + " ASC, " + c.order + " DESC LIMIT ?3");
    up.bind(1, value).bind(2, order).bind(3, std::int64_t{before});
    while (up.step()) ranked.insert(ranked.begin(), rankedFrom(up, place - 1 - static_cast<std::int64_t>(ranked.size())));
    ranked.push_back(std::move(own));
    auto& down = db_.prepare("SELECT id, nickname, face, " + c.value + " FROM account WHERE " + behind +
                             " ORDER BY " + c.value + " DESC, " + c.order + " ASC LIMIT ?3");
    down.bind(1, value).bind(2, order).bind(3, std::int64_t{after});
    for (std::int64_t next = place + 1; down.step(); ++next) ranked.push_back(rankedFrom(down, next));
    return ranked;
  }

  std::vector<RankedAccount> bottom(Board board, int count) override {
    const auto& c = columnsOf(board);
    auto& rows = db_.prepare("SELECT id, nickname, face, " + c.value + " FROM account WHERE " +
                             c.value + " IS NOT NULL ORDER BY " + c.value + " ASC, " + c.order +
                             " DESC LIMIT ?");
    rows.bind(1, std::int64_t{count});
    std::int64_t place = boardSize(board);
    std::vector<RankedAccount> ranked;
    while (rows.step()) ranked.insert(ranked.begin(), rankedFrom(rows, place--));
    return ranked;
  }

  std::int64_t boardSize(Board board) override {
    const auto& c = columnsOf(board);
    auto& row = db_.prepare("SELECT count(*) FROM account WHERE " + c.value + " IS NOT NULL");
    row.step();
    return row.integer(0);
  }

private:
  std::int64_t nextBoardOrder() {
    auto& row = db_.prepare(
        "UPDATE counter SET value = value + 1 WHERE name = 'board_order' RETURNING value");
    row.step();
    const std::int64_t order = row.integer(0);
    row.run();
    return order;
  }

  Database& db_;
};

}  // namespace

SqliteStorage::SqliteStorage(const std::string& path) : db_(std::make_unique<Database>(path)) {
  db_->execute("PRAGMA busy_timeout = 5000");
  db_->execute("PRAGMA journal_mode = WAL");
  // Every commit reaches the disk before the answer leaves, so a crash loses nothing acknowledged.
  db_->execute("PRAGMA synchronous = FULL");
  db_->execute("PRAGMA foreign_keys = ON");
  migrate();
}

SqliteStorage::~SqliteStorage() = default;

void SqliteStorage::migrate() {
  auto& versionRow = db_->prepare("PRAGMA user_version");
  versionRow.step();
  const auto version = versionRow.integer(0);
  db_->resetAll();
  if (version > kSchemaVersion) {
    throw sqlite::Error("database schema version " + std::to_string(version) +
                        " is newer than this server (" + std::to_string(kSchemaVersion) + ")");
  }
  for (auto next = version; next < kSchemaVersion; ++next) {
    db_->execute("BEGIN IMMEDIATE");
    try {
      db_->execute(std::string(kMigrations[static_cast<std::size_t>(next)]));
      db_->execute("PRAGMA user_version = " + std::to_string(next + 1));
      db_->execute("COMMIT");
    } catch (...) {
      db_->execute("ROLLBACK");
      throw;
    }
  }
}

void SqliteStorage::transact(const std::function<void(StorageTransaction&)>& work) {
  std::lock_guard lock(mutex_);
  db_->execute("BEGIN IMMEDIATE");
  try {
    SqliteTransaction tx(*db_);
    work(tx);
    db_->resetAll();
    db_->execute("COMMIT");
  } catch (...) {
    db_->resetAll();
    if (db_->inTransaction()) db_->execute("ROLLBACK");
    throw;
  }
}

}  // namespace updraft::server
