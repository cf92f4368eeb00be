/*
 * Keeps accounts, sessions, commits and run tickets in one SQLite file, and the ranking boards in
 * memory beside it. Writes go through transact to a single Writer, which runs each request in a
 * savepoint of a shared transaction; reads take a pooled query-only connection and a transaction
 * of their own. Both sides speak to the database through SqliteTransaction. A change to gold, best
 * score or ban updates the row and the board together, and a failed request takes both back. The
 * constructor migrates the schema, then loads the boards, and only then accepts writes.
 */
#include "server/SqliteStorage.h"

#include "server/BoardUndo.h"
#include "server/GroupCommit.h"
#include "server/Metrics.h"
#include "server/Sqlite.h"

#include <algorithm>
#include <array>
#include <future>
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
    R"sql(
      -- The flight budget replaces the time since last seen; an account that was never seen
      -- starts its budget at its next login.
      ALTER TABLE account ADD COLUMN flight_seconds REAL NOT NULL DEFAULT 0;
      ALTER TABLE account ADD COLUMN flight_at INTEGER NOT NULL DEFAULT 0;
      UPDATE account SET flight_at = last_seen;
      ALTER TABLE account DROP COLUMN last_seen;
      -- The narrow device id an account is being moved off, until its new one logs in.
      ALTER TABLE account ADD COLUMN old_device INTEGER;
      CREATE UNIQUE INDEX account_old_device ON account (old_device) WHERE old_device IS NOT NULL;
      -- Tokens in the order they were issued (older ones 0, then by expiry).
      ALTER TABLE session ADD COLUMN issued INTEGER NOT NULL DEFAULT 0;
    )sql",
    R"sql(
      -- A commit the game may send again after a lost answer: its id is answered once.
      CREATE TABLE commit_outcome (
        account_id INTEGER NOT NULL REFERENCES account (id),
        commit_id TEXT NOT NULL,
        code INTEGER NOT NULL,
        PRIMARY KEY (account_id, commit_id)
      ) WITHOUT ROWID;
    )sql",
    R"sql(
      -- Moderation: banned accounts, and the commits of the last weeks.
      ALTER TABLE account ADD COLUMN banned INTEGER NOT NULL DEFAULT 0;
      CREATE TABLE commit_log (
        account_id INTEGER NOT NULL REFERENCES account (id),
        at INTEGER NOT NULL,
        score REAL NOT NULL,
        gold INTEGER NOT NULL
      );
      CREATE INDEX commit_log_account ON commit_log (account_id, at);
    )sql",
    R"sql(
      -- Scores of runs the server could not fly again: kept, ranked nowhere.
      ALTER TABLE account ADD COLUMN unverified_best REAL;
    )sql",
    R"sql(
      -- Run tickets, so that one outlives a restart and serves on any instance.
      CREATE TABLE run_ticket (
        id TEXT PRIMARY KEY,
        account_id INTEGER NOT NULL REFERENCES account (id),
        seed INTEGER NOT NULL,
        issued_at INTEGER NOT NULL,
        used_by TEXT,
        voided INTEGER NOT NULL DEFAULT 0
      ) WITHOUT ROWID;
      CREATE INDEX run_ticket_account ON run_ticket (account_id) WHERE used_by IS NULL AND voided = 0;
      CREATE INDEX run_ticket_issued ON run_ticket (issued_at);
    )sql",
};

// The order in which board values were reached, handed out by the writer from memory and
// stored once per batch rather than by one more statement per change.
struct BoardOrder {
  // The last number given out. Lower numbers rank first among equal values, so whoever reached a
  // value earlier stays ahead.
  std::int64_t last = 0;
};

// Statements come from the connection's cache and are left unfinished where one row is enough; the
// owner's resetAll ends them. An UPDATE or INSERT with RETURNING has made its change by the time
// the first row arrives, so a single step does the whole write.
class SqliteTransaction final : public StorageTransaction {
 public:
  SqliteTransaction(Database& db, const Boards& boards, BoardUndo& changes, BoardOrder& order)
      : db_(db), boards_(boards), changes_(changes), order_(order) {}

  std::optional<Account> account(std::int64_t id) override {
    auto& row = db_.prepare(
        "SELECT id, device, nickname, face, gold, current_plane, best_score, sign_days, "
        "last_sign_day, unverified_best FROM account WHERE id = ?");
    row.bind(1, id);
    if (!row.step()) return std::nullopt;
    Account account;
    account.id = row.integer(0);
    account.device = row.integer(1);
    account.nickname = row.text(2);
    account.face = static_cast<int>(row.integer(3));
    account.gold = row.integer(4);
    account.currentPlane = static_cast<int>(row.integer(5));
    // NULL stays an empty optional, so no score yet differs from a score of 0.
    if (!row.isNull(6)) account.bestScore = row.real(6);
    account.signDaysTaken = static_cast<int>(row.integer(7));
    if (!row.isNull(8)) account.lastSignDay = row.integer(8);
    if (!row.isNull(9)) account.unverifiedBest = row.real(9);
    return account;
  }

  std::optional<std::int64_t> accountOfDevice(std::int64_t device) override {
    auto& row = db_.prepare("SELECT id FROM account WHERE device = ?");
    row.bind(1, device);
    if (!row.step()) return std::nullopt;
    return row.integer(0);
  }

  std::optional<RekeyedDevice> accountOfOldDevice(std::int64_t oldDevice) override {
    auto& row = db_.prepare("SELECT id, device FROM account WHERE old_device = ?");
    row.bind(1, oldDevice);
    if (!row.step()) return std::nullopt;
    return RekeyedDevice{row.integer(0), row.integer(1)};
  }

  void rekeyDevice(std::int64_t id, std::int64_t newDevice) override {
    // Both right-hand sides read the row as it was, so old_device gets the id that device held
    // before. Device 5 rekeyed to 900 leaves device 900 and old_device 5.
    db_.prepare("UPDATE account SET old_device = device, device = ? WHERE id = ?").bind(1, newDevice).bind(2, id).run();
  }

  void retireOldDevice(std::int64_t id) override {
    db_.prepare("UPDATE account SET old_device = NULL WHERE id = ? AND old_device IS NOT NULL").bind(1, id).run();
  }

  std::int64_t createAccount(std::int64_t device, int face) override {
    auto& row = db_.prepare(
        "INSERT INTO account (device, nickname, face, gold, gold_order, current_plane) "
        "VALUES (?, '', ?, 0, ?, 1) RETURNING gold, gold_order, id");
    // Gold and its order come back in the first two columns, where placeOnBoard looks for them,
    // and the id third.
    row.bind(1, device).bind(2, std::int64_t{face}).bind(3, nextBoardOrder());
    row.step();
    const std::int64_t id = row.integer(2);
    changes_.setCard(id, BoardCard{"", face});
    placeOnBoard(Board::Gold, id, row);
    // Finishes the insert before the next statement. The plane needs the account row to exist, as
    // its foreign key points there.
    row.run();
    addPlane(id, 1);
    return id;
  }

  void setNickname(std::int64_t id, const std::string& nickname) override {
    // A card is replaced whole, so the face comes back from the row to go with the new name.
    auto& row = db_.prepare("UPDATE account SET nickname = ? WHERE id = ? RETURNING face");
    row.bind(1, nickname).bind(2, id);
    if (row.step()) changes_.setCard(id, BoardCard{nickname, static_cast<int>(row.integer(0))});
  }

  void setFace(std::int64_t id, int face) override {
    auto& row = db_.prepare("UPDATE account SET face = ? WHERE id = ? RETURNING nickname");
    row.bind(1, std::int64_t{face}).bind(2, id);
    if (row.step()) changes_.setCard(id, BoardCard{row.text(0), face});
  }

  void addGold(std::int64_t id, std::int64_t amount) override {
    // Without this, adding nothing would still take a new order number and drop the account behind
    // others with equal gold.
    if (amount == 0) return;
    auto& row = db_.prepare(
        "UPDATE account SET gold = gold + ?, gold_order = ? WHERE id = ? RETURNING gold, gold_order, banned");
    row.bind(1, amount).bind(2, nextBoardOrder()).bind(3, id);
    if (row.step()) placeUnlessBanned(Board::Gold, id, row);
  }

  bool spendGold(std::int64_t id, std::int64_t amount) override {
    // The balance test sits in the WHERE clause, so a price above the balance changes nothing:
    // with 100 gold, 120 matches no row and returns false, while 100 leaves 0.
    auto& row = db_.prepare(
        "UPDATE account SET gold = gold - ?1, gold_order = ?2 WHERE id = ?3 AND gold >= ?1 "
        "RETURNING gold, gold_order, banned");
    row.bind(1, amount).bind(2, nextBoardOrder()).bind(3, id);
    if (!row.step()) return false;
    placeUnlessBanned(Board::Gold, id, row);
    return true;
  }

  void raiseBestScore(std::int64_t id, double score) override {
    // An equal score matches no row and so keeps its older, better order number. A banned
    // account's score is stored all the same, and setBanned puts it on the board if the ban ends.
    auto& row = db_.prepare(
        "UPDATE account SET best_score = ?1, score_order = ?2 "
        "WHERE id = ?3 AND (best_score IS NULL OR best_score < ?1) RETURNING best_score, score_order, banned");
    row.bind(1, score).bind(2, nextBoardOrder()).bind(3, id);
    if (row.step()) placeUnlessBanned(Board::Score, id, row);
  }

  void raiseUnverifiedBest(std::int64_t id, double score) override {
    db_.prepare(
           "UPDATE account SET unverified_best = ?1 WHERE id = ?2 AND (unverified_best IS NULL OR unverified_best < "
           "?1)")
        .bind(1, score)
        .bind(2, id)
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
    // Repeating a plane is ignored, but an unknown account still fails on the foreign key.
    db_.prepare("INSERT OR IGNORE INTO owned_plane (account_id, plane) VALUES (?, ?)")
        .bind(1, id)
        .bind(2, std::int64_t{plane})
        .run();
  }

  void setCurrentPlane(std::int64_t id, int plane) override {
    db_.prepare("UPDATE account SET current_plane = ? WHERE id = ?").bind(1, std::int64_t{plane}).bind(2, id).run();
  }

  void recordSignIn(std::int64_t id, int daysTaken, std::int64_t day) override {
    db_.prepare("UPDATE account SET sign_days = ?, last_sign_day = ? WHERE id = ?")
        .bind(1, std::int64_t{daysTaken})
        .bind(2, day)
        .bind(3, id)
        .run();
  }

  void saveSession(const std::string& tokenHash, const Session& session) override {
    // Numbers run per account, each one above the highest still stored, which gives
    // keepNewestSessions its order even for sessions saved in the same second.
    db_.prepare(
           "INSERT INTO session (token_hash, account_id, expires_at, issued) VALUES (?1, ?2, ?3, "
           "(SELECT coalesce(max(issued), 0) + 1 FROM session WHERE account_id = ?2))")
        .bindBlob(1, tokenHash)
        .bind(2, session.accountId)
        .bind(3, session.expiresAt)
        .run();
  }

  std::optional<Session> session(const std::string& tokenHash) override {
    // An expired session is returned as well; the caller has to compare expiresAt with its own
    // time.
    auto& row = db_.prepare("SELECT account_id, expires_at FROM session WHERE token_hash = ?");
    row.bindBlob(1, tokenHash);
    if (!row.step()) return std::nullopt;
    return Session{row.integer(0), row.integer(1)};
  }

  void dropExpiredSessions(std::int64_t accountId, std::int64_t now) override {
    db_.prepare("DELETE FROM session WHERE account_id = ? AND expires_at <= ?").bind(1, accountId).bind(2, now).run();
  }

  void keepNewestSessions(std::int64_t accountId, int count) override {
    // With sessions issued as 1 to 7 and a count of 5, the inner query names 7 down to 3, and 1
    // and 2 are deleted. Expiry settles the order among sessions whose issue number is 0.
    db_.prepare(
           "DELETE FROM session WHERE account_id = ?1 AND token_hash NOT IN (SELECT token_hash FROM "
           "session WHERE account_id = ?1 ORDER BY issued DESC, expires_at DESC LIMIT ?2)")
        .bind(1, accountId)
        .bind(2, std::int64_t{count})
        .run();
  }

  FlightBalance flightBalance(std::int64_t id) override {
    auto& row = db_.prepare("SELECT flight_seconds, flight_at FROM account WHERE id = ?");
    row.bind(1, id);
    if (!row.step()) return {};
    return FlightBalance{row.real(0), row.integer(1)};
  }

  void setFlightBalance(std::int64_t id, const FlightBalance& balance) override {
    db_.prepare("UPDATE account SET flight_seconds = ?, flight_at = ? WHERE id = ?")
        .bind(1, balance.seconds)
        .bind(2, balance.at)
        .bind(3, id)
        .run();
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

  std::optional<int> commitOutcome(std::int64_t id, const std::string& commitId) override {
    auto& row = db_.prepare("SELECT code FROM commit_outcome WHERE account_id = ? AND commit_id = ?");
    row.bind(1, id).bind(2, commitId);
    if (!row.step()) return std::nullopt;
    return static_cast<int>(row.integer(0));
  }

  void recordCommitOutcome(std::int64_t id, const std::string& commitId, int code) override {
    // A second outcome for the same account and commit id breaks the primary key and throws, so
    // commitOutcome has to be asked first.
    db_.prepare("INSERT INTO commit_outcome (account_id, commit_id, code) VALUES (?, ?, ?)")
        .bind(1, id)
        .bind(2, commitId)
        .bind(3, std::int64_t{code})
        .run();
  }

  void issueRunTicket(const std::string& runId, const StoredRunTicket& ticket) override {
    // Voiding comes first, or the new ticket would be voided with the old ones. Used tickets stay
    // as they are.
    db_.prepare("UPDATE run_ticket SET voided = 1 WHERE account_id = ? AND used_by IS NULL AND voided = 0")
        .bind(1, ticket.accountId)
        .run();
    db_.prepare("INSERT INTO run_ticket (id, account_id, seed, issued_at) VALUES (?, ?, ?, ?)")
        .bind(1, runId)
        .bind(2, ticket.accountId)
        .bind(3, ticket.seed)
        .bind(4, ticket.issuedAt)
        .run();
  }

  std::optional<StoredRunTicket> runTicket(const std::string& runId) override {
    auto& row = db_.prepare("SELECT account_id, seed, issued_at, used_by, voided FROM run_ticket WHERE id = ?");
    row.bind(1, runId);
    if (!row.step()) return std::nullopt;
    StoredRunTicket ticket{row.integer(0), row.integer(1), row.integer(2), std::nullopt, row.integer(4) != 0};
    if (!row.isNull(3)) ticket.usedBy = row.text(3);
    return ticket;
  }

  bool useRunTicket(const std::string& runId, const std::string& commitId) override {
    // Test and mark are one statement, so two commits cannot both take a ticket. The first, say
    // a1, sets used_by; a1 again gets true, b2 gets false. Age and voiding are not looked at here;
    // RunTickets::take judges them before.
    auto& row = db_.prepare(
        "UPDATE run_ticket SET used_by = ?2 WHERE id = ?1 AND (used_by IS NULL OR (used_by = ?2 AND ?2 <> '')) "
        "RETURNING 1");
    row.bind(1, runId).bind(2, commitId);
    const bool taken = row.step();
    row.run();
    return taken;
  }

  void dropRunTicketsIssuedBefore(std::int64_t at) override {
    db_.prepare("DELETE FROM run_ticket WHERE issued_at < ?").bind(1, at).run();
  }

  bool banned(std::int64_t id) override {
    auto& row = db_.prepare("SELECT banned FROM account WHERE id = ?");
    row.bind(1, id);
    return row.step() && row.integer(0) != 0;
  }

  void setBanned(std::int64_t id, bool banned) override {
    // Gold and score stay in the row during a ban and only leave the boards. Lifting it puts both
    // back from the returned columns with the stored order numbers, except that an account without
    // a best score gets no place on the score board.
    auto& row =
        db_.prepare("UPDATE account SET banned = ? WHERE id = ? RETURNING gold, gold_order, best_score, score_order");
    row.bind(1, std::int64_t{banned}).bind(2, id);
    if (!row.step()) return;
    changes_.set(Board::Gold, id,
                 banned ? std::nullopt : std::optional(RankIndex::Key{row.real(0), row.integer(1), id}));
    changes_.set(
        Board::Score, id,
        banned || row.isNull(2) ? std::nullopt : std::optional(RankIndex::Key{row.real(2), row.integer(3), id}));
  }

  void clearBestScore(std::int64_t id) override {
    // With NULL in place, the next score of whatever size counts as a new best.
    db_.prepare("UPDATE account SET best_score = NULL, score_order = NULL WHERE id = ?").bind(1, id).run();
    changes_.set(Board::Score, id, std::nullopt);
  }

  void recordCommit(std::int64_t id, const CommitRecord& commit) override {
    // Only this account's old entries are removed, when it commits again. An entry exactly
    // kCommitLogSeconds old stays.
    db_.prepare("DELETE FROM commit_log WHERE account_id = ? AND at < ?")
        .bind(1, id)
        .bind(2, commit.at - kCommitLogSeconds)
        .run();
    db_.prepare("INSERT INTO commit_log (account_id, at, score, gold) VALUES (?, ?, ?, ?)")
        .bind(1, id)
        .bind(2, commit.at)
        .bind(3, commit.score)
        .bind(4, commit.gold)
        .run();
  }

  std::vector<CommitRecord> recentCommits(std::int64_t id, int count) override {
    auto& rows =
        db_.prepare("SELECT at, score, gold FROM commit_log WHERE account_id = ? ORDER BY at DESC, rowid DESC LIMIT ?");
    rows.bind(1, id).bind(2, std::int64_t{count});
    std::vector<CommitRecord> commits;
    while (rows.step()) commits.push_back({rows.integer(0), rows.real(1), rows.integer(2)});
    return commits;
  }

  // Rankings come from the boards filled at start and kept current by changes_, with no SQL here.
  std::vector<RankedAccount> top(Board board, int count) override { return boards_.top(board, count); }

  std::vector<RankedAccount> around(Board board, std::int64_t id, int before, int after) override {
    return boards_.around(board, id, before, after);
  }

  std::vector<RankedAccount> bottom(Board board, int count) override { return boards_.bottom(board, count); }

  std::int64_t boardSize(Board board) override { return boards_.size(board); }

 private:
  // The number is not given back when a request fails, so there may be gaps, but later numbers are
  // still higher: from 41 the next are 42 and 43.
  std::int64_t nextBoardOrder() { return ++order_.last; }

  // Moves the account on the board to the value and order in the row's first two columns.
  void placeOnBoard(Board board, std::int64_t id, const Statement& row) {
    changes_.set(board, id, RankIndex::Key{row.real(0), row.integer(1), id});
  }
  // The same, unless the row's third column says the account is banned (and so on no board).
  void placeUnlessBanned(Board board, std::int64_t id, const Statement& row) {
    // The query must return value, order and banned in that order. Placing a banned account would
    // bring it back onto the board.
    if (row.integer(2) == 0) placeOnBoard(board, id, row);
  }

  Database& db_;
  const Boards& boards_;
  BoardUndo& changes_;
  BoardOrder& order_;
};

// Ends every statement and the transaction, whatever state a failure left them in.
void abandonTransaction(Database& db) {
  // Some failures, a full disk for one, can make SQLite end the transaction itself, and ROLLBACK
  // without one is an error; hence the test.
  db.resetAll();
  if (db.inTransaction()) db.execute("ROLLBACK");
}

}  // namespace

// The write connection's side of the group commits: each request inside a savepoint of the
// batch's one immediate transaction.
class SqliteStorage::Writer final : public GroupCommit::Batch {
 public:
  Writer(Database& db, Boards& boards) : db_(db), boards_(boards), changes_(boards) {}

  void begin() override {
    // Undo records of the previous batch must not carry over, as abandon rolls back to mark 0.
    // IMMEDIATE then takes the write lock now rather than at the first change, so waiting for it
    // happens before a request has run.
    changes_.forget();
    db_.prepare("BEGIN IMMEDIATE").run();
    // Read under the write lock, so numbering goes on from the last committed batch.
    auto& row = db_.prepare("SELECT value FROM counter WHERE name = 'board_order'");
    row.step();
    order_.last = row.integer(0);
  }

  void apply(const GroupCommit::Work& work) override {
    // The mark and the savepoint name the same moment for the boards and the rows. If work throws,
    // both return to it, earlier requests of the batch keep their changes, and the exception goes
    // on to the caller.
    const auto mark = changes_.mark();
    db_.prepare("SAVEPOINT request").run();
    SqliteTransaction tx(db_, boards_, changes_, order_);
    try {
      work(tx);
      db_.resetAll();
      // RELEASE only folds the request into the batch's transaction; nothing is durable until
      // commit.
      db_.prepare("RELEASE request").run();
    } catch (...) {
      changes_.rollBackTo(mark);
      db_.resetAll();
      // A failure that ended the whole transaction leaves no savepoint; the commit then fails.
      if (db_.inTransaction()) {
        // ROLLBACK TO undoes the changes but leaves the savepoint open, so RELEASE has to follow.
        db_.prepare("ROLLBACK TO request").run();
        db_.prepare("RELEASE request").run();
      }
      throw;
    }
  }

  void commit() override {
    db_.resetAll();
    // Saved in the same transaction as the rows that carry the numbers. A batch that starts at 100
    // and hands out three stores 103, and the next goes on with 104; without it numbers would
    // repeat and ties be ranked wrongly.
    db_.prepare("UPDATE counter SET value = ? WHERE name = 'board_order'").bind(1, order_.last).run();
    db_.prepare("COMMIT").run();
  }

  void abandon() override {
    // Boards go back first, so they are restored even when the database part throws.
    changes_.rollBackTo(0);
    try {
      abandonTransaction(db_);
    } catch (const sqlite::Error&) {
      // The connection rolls back by itself once the failed statement is reset.
    }
  }

 private:
  Database& db_;
  const Boards& boards_;
  BoardUndo changes_;
  BoardOrder order_;
};

SqliteStorage::SqliteStorage(const std::string& path, Metrics* metrics)
    : path_(path), lock_(std::make_unique<sqlite::FileLock>(path)), db_(std::make_unique<Database>(path)) {
  // WAL lets readers go on while the writer commits. The mode is stored in the file, so the
  // connections opened later for reading have it too.
  db_->execute("PRAGMA journal_mode = WAL");
  // Every commit reaches the disk before the answer leaves, so a crash loses nothing acknowledged.
  db_->execute("PRAGMA synchronous = FULL");
  db_->execute("PRAGMA foreign_keys = ON");
  // Each request's savepoint keeps the pages it changes first; on disk that is a temporary
  // file created, written and dropped for every batch.
  db_->execute("PRAGMA temp_store = MEMORY");
  // A checkpoint stops the writer for two syncs and copies every page changed since the last
  // one; rarer checkpoints copy the pages that every batch changes again only once.
  db_->execute("PRAGMA wal_autocheckpoint = 8192");
  // The order counts: the loaders select columns that migrations add, and requests are accepted
  // only once the boards are filled.
  migrate();
  loadBoards();
  writer_ = std::make_unique<Writer>(*db_, boards_);
  GroupCommit::BatchObserver observe;
  // The pointer is captured as it is, so metrics must outlive the commits that report to it.
  // Without metrics the observer stays empty.
  if (metrics) observe = [metrics](std::size_t requests, double seconds) { metrics->countBatch(requests, seconds); };
  commits_ = std::make_unique<GroupCommit>(*writer_, kMaxBatch, std::move(observe));
}

namespace {

// Reads one board in its own order (straight from its index) on a connection of its own.
RankIndex loadBoard(const std::string& path, const std::string& sql, std::size_t accounts) {
  // The storage's main connection has no mutex, so a loader on another thread may not share it.
  Database db(path);
  std::vector<RankIndex::Key> keys;
  keys.reserve(accounts);
  auto& rows = db.prepare(sql);
  while (rows.step()) keys.push_back(RankIndex::Key{rows.real(1), rows.integer(2), rows.integer(0)});
  // Nothing is sorted here: the query's ORDER BY has to give the order the index is built in.
  return RankIndex::fromOrderedKeys(keys);
}

// Banned accounts are included, as setBanned puts an account back on the boards without setting
// its card.
MemoryBoards::Cards loadCards(const std::string& path, std::size_t accounts) {
  Database db(path);
  MemoryBoards::Cards cards;
  cards.reserve(accounts);
  auto& rows = db.prepare("SELECT id, nickname, face FROM account");
  while (rows.step()) {
    cards.emplace(rows.integer(0), BoardCard{rows.text(1), static_cast<int>(rows.integer(2))});
  }
  return cards;
}

}  // namespace

void SqliteStorage::loadBoards() {
  // The highest id stands in for the number of accounts. It only sizes the containers, and reading
  // it takes one look at the end of the key instead of a count of the whole table.
  auto& countRow = db_->prepare("SELECT coalesce(max(id), 0) FROM account");
  countRow.step();
  const auto accounts = static_cast<std::size_t>(countRow.integer(0));
  db_->resetAll();
  // The boards load on two threads while this one loads the cards. The connections see the same
  // data because this storage accepts no write yet.
  auto score = std::async(std::launch::async, loadBoard, path_,
                          "SELECT id, best_score, score_order FROM account "
                          "WHERE best_score IS NOT NULL AND banned = 0 ORDER BY best_score DESC, score_order",
                          accounts);
  auto gold =
      std::async(std::launch::async, loadBoard, path_,
                 "SELECT id, gold, gold_order FROM account WHERE banned = 0 ORDER BY gold DESC, gold_order", accounts);
  auto cards = loadCards(path_, accounts);
  // Each get waits for its loader and rethrows what that threw.
  boards_.adopt(score.get(), gold.get(), std::move(cards));
}

// Defined here because Writer is complete only in this file.
SqliteStorage::~SqliteStorage() = default;

void SqliteStorage::migrate() {
  auto& versionRow = db_->prepare("PRAGMA user_version");
  versionRow.step();
  const auto version = versionRow.integer(0);
  db_->resetAll();
  if (version > kSchemaVersion) {
    throw sqlite::Error("database schema version " + std::to_string(version) + " is newer than this server (" +
                        std::to_string(kSchemaVersion) + ")");
  }
  // Entry n leads from version n to n + 1: a database at version 5 runs entry 5, then entry 6.
  // Each step stores its new version in its own transaction, so an interrupted upgrade resumes at
  // the first step not yet committed.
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

void SqliteStorage::transact(const std::function<void(StorageTransaction&)>& work) { commits_->submit(work); }

void SqliteStorage::read(const std::function<void(StorageTransaction&)>& work) {
  auto reader = takeReader();
  // Reads change no board, so neither of these is ever used.
  BoardUndo unusedChanges(boards_);
  BoardOrder unusedOrder;
  SqliteTransaction tx(*reader, boards_, unusedChanges, unusedOrder);
  try {
    // The transaction makes the queries of the work see one snapshot, fixed at the first of them.
    reader->prepare("BEGIN").run();
    work(tx);
    reader->resetAll();
    reader->prepare("COMMIT").run();
  } catch (...) {
    // A pooled connection must come back without an open transaction, or the next BEGIN on it
    // would fail.
    abandonTransaction(*reader);
    giveBack(std::move(reader));
    throw;
  }
  giveBack(std::move(reader));
}

std::unique_ptr<Database> SqliteStorage::takeReader() {
  {
    // The lock covers only the list; opening a connection happens outside it. The last one
    // returned is taken first, with its prepared statements still cached.
    std::lock_guard lock(readersMutex_);
    if (!idleReaders_.empty()) {
      auto reader = std::move(idleReaders_.back());
      idleReaders_.pop_back();
      return reader;
    }
  }
  auto reader = std::make_unique<Database>(path_);
  // A route marked as reading only that writes fails here instead of racing the writer.
  reader->execute("PRAGMA query_only = ON");
  return reader;
}

void SqliteStorage::giveBack(std::unique_ptr<Database> reader) {
  // The pool grows to the largest number of reads that ran at once.
  std::lock_guard lock(readersMutex_);
  idleReaders_.push_back(std::move(reader));
}

}  // namespace updraft::server
