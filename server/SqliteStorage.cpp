#include "server/SqliteStorage.h"

#include "server/Sqlite.h"

#include <algorithm>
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
    R"sql(
      -- Accounts from before this version count as never seen: their first commit is judged
      -- leniently, from then on by the time since their last login or commit.
      ALTER TABLE account ADD COLUMN last_seen INTEGER NOT NULL DEFAULT 0;
      CREATE TABLE reward_paid (
        account_id INTEGER NOT NULL REFERENCES account (id),
        count INTEGER NOT NULL,
        times INTEGER NOT NULL,
        PRIMARY KEY (account_id, count)
      ) WITHOUT ROWID;
      CREATE INDEX session_expiry ON session (account_id, expires_at);
    )sql",
};

using Boards = SqliteStorage::Boards;

class SqliteTransaction final : public StorageTransaction {
public:
  SqliteTransaction(Database& db, Boards& boards) : db_(db), boards_(boards) {}

  // Puts the boards back as they were before this transaction.
  void undoBoards() {
    for (auto change = undo_.rbegin(); change != undo_.rend(); ++change) {
      change->board->set(change->id, change->previous);
    }
    undo_.clear();
  }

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
    auto& row = db_.prepare("SELECT gold, gold_order FROM account WHERE id = ?");
    row.bind(1, id);
    row.step();
    placeOnBoard(boards_.gold, id, row);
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
    auto& row = db_.prepare(
        "UPDATE account SET gold = gold + ?, gold_order = ? WHERE id = ? RETURNING gold, gold_order");
    row.bind(1, amount).bind(2, nextBoardOrder()).bind(3, id);
    if (row.step()) placeOnBoard(boards_.gold, id, row);
  }

  bool spendGold(std::int64_t id, std::int64_t amount) override {
    auto& row = db_.prepare(
        "UPDATE account SET gold = gold - ?1, gold_order = ?2 WHERE id = ?3 AND gold >= ?1 "
        "RETURNING gold, gold_order");
    row.bind(1, amount).bind(2, nextBoardOrder()).bind(3, id);
    if (!row.step()) return false;
    placeOnBoard(boards_.gold, id, row);
    return true;
  }

  void raiseBestScore(std::int64_t id, double score) override {
    auto& row = db_.prepare(
        "UPDATE account SET best_score = ?1, score_order = ?2 "
        "WHERE id = ?3 AND (best_score IS NULL OR best_score < ?1) RETURNING best_score, score_order");
    row.bind(1, score).bind(2, nextBoardOrder()).bind(3, id);
    if (row.step()) placeOnBoard(boards_.score, id, row);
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

  void keepNewestSessions(std::int64_t accountId, int count) override {
    db_.prepare(
           "DELETE FROM session WHERE account_id = ?1 AND token_hash NOT IN (SELECT token_hash FROM "
           "session WHERE account_id = ?1 ORDER BY expires_at DESC LIMIT ?2)")
        .bind(1, accountId)
        .bind(2, std::int64_t{count})
        .run();
  }

  std::int64_t lastSeen(std::int64_t id) override {
    auto& row = db_.prepare("SELECT last_seen FROM account WHERE id = ?");
    row.bind(1, id);
    return row.step() ? row.integer(0) : 0;
  }

  void markSeen(std::int64_t id, std::int64_t now) override {
    db_.prepare("UPDATE account SET last_seen = ? WHERE id = ?").bind(1, now).bind(2, id).run();
  }

  int rewardsPaid(std::int64_t id, std::int64_t count) override {
    auto& row = db_.prepare("SELECT times FROM reward_paid WHERE account_id = ? AND count = ?");
    row.bind(1, id).bind(2, count);
    return row.step() ? static_cast<int>(row.integer(0)) : 0;
  }

  void recordRewardPaid(std::int64_t id, std::int64_t count) override {
    db_.prepare(
           "INSERT INTO reward_paid (account_id, count, times) VALUES (?, ?, 1) "
           "ON CONFLICT (account_id, count) DO UPDATE SET times = times + 1")
        .bind(1, id)
        .bind(2, count)
        .run();
  }

  std::vector<RankedAccount> top(Board board, int count) override {
    return ranked(indexOf(board).fromPlace(1, count), 1);
  }

  std::vector<RankedAccount> around(Board board, std::int64_t id, int before, int after) override {
    const RankIndex& index = indexOf(board);
    const auto place = index.placeOf(id);
    if (!place) return {};
    const std::int64_t first = std::max<std::int64_t>(1, *place - before);
    return ranked(index.fromPlace(first, *place - first + 1 + after), first);
  }

  std::vector<RankedAccount> bottom(Board board, int count) override {
    const RankIndex& index = indexOf(board);
    const std::int64_t first = std::max<std::int64_t>(1, index.size() - count + 1);
    return ranked(index.fromPlace(first, count), first);
  }

  std::int64_t boardSize(Board board) override { return indexOf(board).size(); }

private:
  std::int64_t nextBoardOrder() {
    auto& row = db_.prepare(
        "UPDATE counter SET value = value + 1 WHERE name = 'board_order' RETURNING value");
    row.step();
    const std::int64_t order = row.integer(0);
    row.run();
    return order;
  }

  RankIndex& indexOf(Board board) { return board == Board::Score ? boards_.score : boards_.gold; }

  // Moves the account on the board to the value and order in the row's first two columns.
  void placeOnBoard(RankIndex& board, std::int64_t id, const Statement& row) {
    undo_.push_back({&board, id, board.keyOf(id)});
    board.set(id, RankIndex::Key{row.real(0), row.integer(1), id});
  }

  std::vector<RankedAccount> ranked(const std::vector<RankIndex::Key>& keys, std::int64_t firstPlace) {
    std::vector<RankedAccount> entries;
    for (const auto& key : keys) {
      auto& row = db_.prepare("SELECT nickname, face FROM account WHERE id = ?");
      row.bind(1, key.id);
      if (!row.step()) throw sqlite::Error("board lists a missing account");
      entries.push_back({key.id, row.text(0), static_cast<int>(row.integer(1)), key.value,
                         firstPlace + static_cast<std::int64_t>(entries.size())});
    }
    return entries;
  }

  struct BoardChange {
    RankIndex* board;
    std::int64_t id;
    std::optional<RankIndex::Key> previous;
  };

  Database& db_;
  Boards& boards_;
  std::vector<BoardChange> undo_;
};

}  // namespace

SqliteStorage::SqliteStorage(const std::string& path) : db_(std::make_unique<Database>(path)) {
  db_->execute("PRAGMA busy_timeout = 5000");
  db_->execute("PRAGMA journal_mode = WAL");
  // Every commit reaches the disk before the answer leaves, so a crash loses nothing acknowledged.
  db_->execute("PRAGMA synchronous = FULL");
  db_->execute("PRAGMA foreign_keys = ON");
  migrate();
  loadBoards();
}

void SqliteStorage::loadBoards() {
  auto& rows = db_->prepare("SELECT id, best_score, score_order, gold, gold_order FROM account");
  while (rows.step()) {
    const std::int64_t id = rows.integer(0);
    if (!rows.isNull(1)) boards_.score.set(id, RankIndex::Key{rows.real(1), rows.integer(2), id});
    boards_.gold.set(id, RankIndex::Key{rows.real(3), rows.integer(4), id});
  }
  db_->resetAll();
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
  SqliteTransaction tx(*db_, boards_);
  try {
    work(tx);
    db_->resetAll();
    db_->execute("COMMIT");
  } catch (...) {
    tx.undoBoards();
    db_->resetAll();
    if (db_->inTransaction()) db_->execute("ROLLBACK");
    throw;
  }
}

}  // namespace updraft::server
