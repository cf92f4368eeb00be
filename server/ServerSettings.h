#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace updraft::server {

// Seconds since the Unix epoch. Tests replace it to move across days and token lifetimes.
using Clock = std::function<std::int64_t()>;
std::int64_t systemNow();

// Where the sign-in calendar turns the day: the host's local zone or a fixed offset.
struct DayBoundary {
  bool hostLocal = true;
  int utcOffsetMinutes = 0;  // used when hostLocal is false
};

struct ServerLimits {
  std::size_t maxBodyBytes = std::size_t{64} * 1024;
  // A commit above either ceiling is refused rather than credited.
  double maxScore = 10'000'000.0;
  std::int64_t maxGoldPerCommit = 50'000;
  // The longest run a player can fly: the most flight time an idle account's budget holds.
  double longestRunSeconds = 3600;
  // Commits per account: a burst (a new account's achievements paid at once), then a steady pace.
  double commitBurst = 30;
  double secondsPerCommit = 2;
  // "/login" per account, the same way; and new accounts (and guesses at old device ids) per
  // source address per hour.
  double loginBurst = 10;
  double secondsPerLogin = 6;
  double newAccountsPerHour = 30;
  // Older tokens of an account stop working once it has logged in this many times since.
  int tokensPerAccount = 5;
};

// How the HTTP layer shares itself among clients.
struct ConnectionLimits {
  // Near this many open connections the longest idle ones are closed to make room; past it, with
  // none idle, a new one is answered 503 and closed.
  int maxConnections = 10'000;
  // Open connections one source address may hold; one more is answered 503 and closed. Players
  // behind one carrier NAT share it, and each holds a connection only while it asks something.
  int maxConnectionsPerAddress = 512;
  // How long a new connection may take to deliver its first whole request.
  std::chrono::milliseconds firstRequestTimeout{5'000};
  // How long a keep-alive connection may wait for its next request.
  std::chrono::milliseconds idleTimeout{60'000};
  // How long a request may take to arrive once its first byte has, and its answer to leave.
  std::chrono::milliseconds requestTimeout{10'000};
  // 0: one per core the process may use.
  int ioThreads = 0;
  // Requests may block (a write waits for its disk sync), so they run on a pool of their own;
  // its size bounds how many writes can share one sync, so it matches the largest batch.
  int handlerThreads = 512;
};

// Verified runs: a commit that carries a run ticket and its log is flown again before it
// counts; one without (offline, an older client) counts as unverified.
struct RunChecks {
  std::int64_t ticketLifetimeSeconds = std::int64_t{2} * 3600;
  // How much longer than the wall time since its ticket a run may be. The server's clock counts
  // whole seconds, but an honest run also waits a second or more between its end and its
  // commit, so it never needs any; each second given is a second of flight farmed per ticket.
  std::int64_t wallSlackSeconds = 0;
  // The program that flies logs (the game with --verify-worker) and its arguments; empty: no
  // verifier, and every commit counts as unverified.
  std::vector<std::string> verifierCommand;
  int verifierWorkers = 0;                          // 0: one per core
  std::chrono::milliseconds flightTimeout{30'000};  // one log's flight
  std::chrono::milliseconds queueTimeout{10'000};   // waiting for a free worker
  // Whether unverified scores reach the score board (they are kept either way).
  bool rankUnverified = false;
  // The seeds tickets carry: random unless a test fixes them.
  std::function<std::uint64_t()> newSeed;
};

class Metrics;

enum class LogLevel { Debug, Info, Warn, Error };

constexpr const char* kMemoryBoards = "memory";
// "postgresql://..." or "postgres://...", as libpq reads them.
bool isPostgresUrl(std::string_view database);

struct ServerSettings {
  std::string host = "127.0.0.1";
  int port = 0;  // 0 picks a free port
  // A SQLite file, or a PostgreSQL URL (which may carry a password: never logged).
  std::string databasePath = "updraft.db";
  // kMemoryBoards, "redis://HOST:PORT" or "unix:///PATH".
  std::string boards = kMemoryBoards;
  std::chrono::seconds tokenLifetime = std::chrono::hours(24 * 30);
  DayBoundary dayBoundary;
  ServerLimits limits;
  ConnectionLimits connections;
  RunChecks runs;
  Clock now = systemNow;
  // A folder of the web edition (build-web/site) served at "/" beside the API; empty for none.
  std::string webDir;
  // Where the server's JSON log lines go (one per line); empty to stay quiet.
  std::function<void(std::string_view)> log;
  LogLevel logLevel = LogLevel::Info;
  // A line for every request, at info: off in the program unless asked for, as under load it
  // costs more than the requests.
  bool requestLog = true;
  // Health and metrics on an address of their own; port -1 for none.
  std::string adminHost = "127.0.0.1";
  int adminPort = -1;
  // With a secret here, moderation commands are taken on the admin address from whoever sends
  // it in the "token" header; empty, they are not. Never logged.
  std::string adminToken;
  // Filled by the server when absent.
  std::shared_ptr<Metrics> metrics;
};

}  // namespace updraft::server
