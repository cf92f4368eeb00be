#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace updraft::server {

struct Account {
  std::int64_t id = 0;
  std::int64_t device = 0;
  std::string nickname;
  int face = 1;
  std::int64_t gold = 0;
  int currentPlane = 1;
  std::optional<double> bestScore;          // absent until the first commit
  std::optional<double> unverifiedBest;     // of runs the server could not fly again
  int signDaysTaken = 0;                    // 0..7 of the one seven-day cycle
  std::optional<std::int64_t> lastSignDay;  // calendar day number of the last claim
};

enum class Board { Score = 1, Gold = 2 };

struct RankedAccount {
  std::int64_t id = 0;
  std::string nickname;
  int face = 1;
  double value = 0;
  std::int64_t place = 0;  // 1 = best
};

struct Session {
  std::int64_t accountId = 0;
  std::int64_t expiresAt = 0;
};

// An account being moved off an old narrow device id: the wide id it was given instead.
struct RekeyedDevice {
  std::int64_t accountId = 0;
  std::int64_t device = 0;
};

// Seconds of flight an account had banked at a time (server seconds); `at` is 0 for an account
// whose budget has not started yet.
struct FlightBalance {
  double seconds = 0;
  std::int64_t at = 0;
};

// How long commits are kept for moderation.
inline constexpr std::int64_t kCommitLogSeconds = std::int64_t{30} * 24 * 3600;

// A committed run, as the server took it.
struct CommitRecord {
  std::int64_t at = 0;  // server seconds
  double score = 0;
  std::int64_t gold = 0;
};

// A run's ticket as the server issued it, kept until well after it lapses so that its reuse is
// still known as such.
struct StoredRunTicket {
  std::int64_t accountId = 0;
  std::int64_t seed = 0;
  std::int64_t issuedAt = 0;          // server seconds
  std::optional<std::string> usedBy;  // the id of the commit it served ("" for one without)
  bool voided = false;                // by a newer ticket of the account
};

// Everything a request may read or change, inside one transaction.
class StorageTransaction {
 public:
  virtual ~StorageTransaction() = default;

  virtual std::optional<Account> account(std::int64_t id) = 0;
  virtual std::optional<std::int64_t> accountOfDevice(std::int64_t device) = 0;
  // The account that held this old device id before it was given a new one, until the new one
  // has logged in.
  virtual std::optional<RekeyedDevice> accountOfOldDevice(std::int64_t oldDevice) = 0;
  // Gives the account a new device id, keeping the one it had as its old one.
  virtual void rekeyDevice(std::int64_t id, std::int64_t newDevice) = 0;
  // The old device id stops working.
  virtual void retireOldDevice(std::int64_t id) = 0;
  // A new account owns and flies plane 1, with no nickname until the caller gives one.
  virtual std::int64_t createAccount(std::int64_t device, int face) = 0;
  virtual void setNickname(std::int64_t id, const std::string& nickname) = 0;
  virtual void setFace(std::int64_t id, int face) = 0;

  virtual void addGold(std::int64_t id, std::int64_t amount) = 0;
  // Takes the amount only if the wallet holds it; false otherwise.
  virtual bool spendGold(std::int64_t id, std::int64_t amount) = 0;
  virtual void raiseBestScore(std::int64_t id, double score) = 0;
  // The best score of runs the server could not verify: kept, but on no board.
  virtual void raiseUnverifiedBest(std::int64_t id, double score) = 0;

  virtual std::vector<int> ownedPlanes(std::int64_t id) = 0;
  virtual void addPlane(std::int64_t id, int plane) = 0;
  virtual void setCurrentPlane(std::int64_t id, int plane) = 0;

  virtual void recordSignIn(std::int64_t id, int daysTaken, std::int64_t day) = 0;

  virtual void saveSession(const std::string& tokenHash, const Session& session) = 0;
  virtual std::optional<Session> session(const std::string& tokenHash) = 0;
  virtual void dropExpiredSessions(std::int64_t accountId, std::int64_t now) = 0;
  // Drops all but the `count` sessions of the account that were issued last.
  virtual void keepNewestSessions(std::int64_t accountId, int count) = 0;
  // Saves a new session after dropping the account's expired ones and all but the `keep`
  // issued last of the others; a store may do it in one step.
  virtual void openSession(const std::string& tokenHash, const Session& session, std::int64_t now, int keep) {
    dropExpiredSessions(session.accountId, now);
    keepNewestSessions(session.accountId, keep);
    saveSession(tokenHash, session);
  }

  virtual FlightBalance flightBalance(std::int64_t id) = 0;
  virtual void setFlightBalance(std::int64_t id, const FlightBalance& balance) = 0;
  // How often a score-0 commit has paid this many stars to the account.
  virtual int rewardsPaid(std::int64_t id, std::int64_t count) = 0;
  virtual void recordRewardPaid(std::int64_t id, std::int64_t count) = 0;

  // A banned account's commits are refused and it is on no board until unbanned.
  virtual bool banned(std::int64_t id) = 0;
  virtual void setBanned(std::int64_t id, bool banned) = 0;
  // Takes the account off the score board until its next run.
  virtual void clearBestScore(std::int64_t id) = 0;
  // Commits are kept for a while, for moderation: the newest first.
  virtual void recordCommit(std::int64_t id, const CommitRecord& commit) = 0;
  virtual std::vector<CommitRecord> recentCommits(std::int64_t id, int count) = 0;
  // The code first answered to a commit the account sent under this id; absent when none was.
  virtual std::optional<int> commitOutcome(std::int64_t id, const std::string& commitId) = 0;
  virtual void recordCommitOutcome(std::int64_t id, const std::string& commitId, int code) = 0;

  // Keeps a new run ticket; the account's older unused ones are voided.
  virtual void issueRunTicket(const std::string& runId, const StoredRunTicket& ticket) = 0;
  virtual std::optional<StoredRunTicket> runTicket(const std::string& runId) = 0;
  // Marks the ticket used by the commit: false when another commit (or one without an id) took
  // it first. The same non-empty commit id may take it again.
  virtual bool useRunTicket(const std::string& runId, const std::string& commitId) = 0;
  virtual void dropRunTicketsIssuedBefore(std::int64_t at) = 0;

  // Boards order by value, higher first; equal values by who reached them first. The score
  // board holds only accounts that have committed a run.
  virtual std::vector<RankedAccount> top(Board board, int count) = 0;
  // The account with up to `before` accounts placed above it and `after` below, best first;
  // empty when the account has no place on the board.
  virtual std::vector<RankedAccount> around(Board board, std::int64_t id, int before, int after) = 0;
  // The last `count` places, best first, and the number of places.
  virtual std::vector<RankedAccount> bottom(Board board, int count) = 0;
  virtual std::int64_t boardSize(Board board) = 0;
};

// Thrown by a board query while the boards are being filled from the database (shared boards
// after a loss, at start): the request may pass a little later.
class BoardsFilling : public std::runtime_error {
 public:
  BoardsFilling() : std::runtime_error("the boards are being filled") {}
};

class Storage {
 public:
  virtual ~Storage() = default;

  // Commits when work returns, rolls back when it throws (and rethrows). Returns once the
  // change is durable.
  virtual void transact(const std::function<void(StorageTransaction&)>& work) = 0;
  // Runs work that only reads, on a consistent view that writes never hold up.
  virtual void read(const std::function<void(StorageTransaction&)>& work) = 0;
};

}  // namespace updraft::server
