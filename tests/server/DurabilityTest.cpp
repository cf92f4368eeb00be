/*
 * Checks that what a server has acknowledged is still there after a restart or a SIGKILL, and that
 * the command line parser turns arguments into the right settings, command or error. The kill
 * tests count the gold the server has confirmed, kill its process, start a second one on the same
 * SQLite file and compare the stored gold with the count. Accounts must be logged in before
 * bankTheLongestRun is called, since it updates the rows through a second connection to the live
 * database. The parser tests start no server and look at which alternative of the returned variant
 * is held.
 */
#include "ServerHarness.h"
#include "ServerProcess.h"
#include "config/Base64.h"
#include "server/CommandLine.h"
#include "server/Redis.h"
#include "server/SqliteStorage.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <thread>

using nlohmann::json;
using namespace updraft::server;
using namespace updraft::server::test;

namespace {

TEST(DurabilityTest, RestartKeepsAccountsTokensAndProgress) {
  ServerHarness server;
  const Player player = server.login(42, "3");
  server.giveGold(player, 2100);
  ASSERT_EQ(server.call("/kwo/shop_buy", {{"shopItemId", 3}}, player).code, 0);
  ASSERT_EQ(server.call("/kwo/day_sign", {{"dayNum", 1}}, player).code, 0);
  ASSERT_EQ(server.flyAndCommit(player, 321.5, 0).code, 0);
  // The whole user object is kept as JSON, so the comparison after the restart also covers fields
  // this test never names. Gold, a purchase, a sign-in and a run come first, so that several kinds
  // of change are at stake.
  const auto before = server.call("/kwo/user", nullptr, player).data["user"];

  server.stop();
  server.start();
  // The player still carries the token from before the stop, so this call also shows that tokens
  // outlive a restart.
  EXPECT_EQ(server.call("/kwo/user", nullptr, player).data["user"], before);
  EXPECT_EQ(server.call("/kwo/sign_list", nullptr, player).data["signList"], json({1, 2, 2, 2, 2, 2, 2}));
  // The same device number must find the old account again, not open a second one.
  EXPECT_EQ(server.login(42).id, player.id);
}

TEST(DurabilityTest, DatabaseFromANewerServerIsRefused) {
  TempDir dir;
  const auto path = (dir.path() / "future.db").string();
  { SqliteStorage storage(path); }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // SQLite keeps user_version in the database file for the application's own use. Here 99 plays
  // the schema number of a newer server, which the storage must refuse when it opens the file.
  sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  // The braces matter: SqliteStorage(path) as a statement of its own would declare a new variable
  // named path and not open the file.
  EXPECT_THROW(SqliteStorage{path}, std::exception);
}

// Gives every account the flight budget of the longest run, as accounts that have been around
// for an hour hold, so that commits made in quick succession on the wall clock are accepted.
void bankTheLongestRun(const std::string& database) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
  // The server has the same file open and may be writing. Without a timeout SQLite would report
  // the lock at once and the update would fail; with it, the call retries for up to 10 seconds.
  sqlite3_busy_timeout(db, 10'000);
  // The budget and its time are set together, so the budget counts as of now. strftime returns
  // text, hence the cast to whole Unix seconds.
  const std::string update = "UPDATE account SET flight_seconds = " + std::to_string(ServerLimits{}.longestRunSeconds) +
                             ", flight_at = CAST(strftime('%s', 'now') AS INTEGER)";
  EXPECT_EQ(sqlite3_exec(db, update.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

TEST(DurabilityTest, ProgramAnnouncesItsPortAndStopsCleanlyOnSigterm) {
  TempDir dir;
  ServerProcess server((dir.path() / "u.db").string());
  EXPECT_EQ(server.firstLine(), "listening on 127.0.0.1:" + std::to_string(server.port()) + "\n");
  GameClient client(server.port());
  EXPECT_EQ(client.call("/login", {{"type", 0}, {"device", ServerHarness::wideDevice(1)}, {"icon", "1"}}).code, 0);
  const int status = server.signal(SIGTERM);
  // A process ended by the signal itself would not count as exited, so this holds only if the
  // server handles SIGTERM and leaves on its own, with status 0 checked next.
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(DurabilityTest, KillAtAnyPointLosesNothingAcknowledged) {
  TempDir dir;
  const auto database = (dir.path() / "u.db").string();
  std::string token;
  std::int64_t acknowledged = 0;
  {
    // Every commit counts here, so the pace is opened up.
    ServerProcess server(database, {"--commit-burst", "1000"});
    GameClient client(server.port());
    token = client.call("/login", {{"type", 0}, {"device", ServerHarness::wideDevice(9)}, {"icon", "1"}}).data["token"];
    bankTheLongestRun(database);
    for (int i = 0; i < 200; ++i) {
      // Gold is counted only after an answer with code 0, so the total is what the server has
      // promised. If all 200 runs are accepted it comes to 600, and the best score is that of the
      // last run, 199.
      if (client.call("/kwo/game_over", {{"score", i}, {"gold", 3}}, token).code == 0) acknowledged += 3;
    }
    // SIGKILL cannot be caught, so the server gets no chance to flush or close anything on its way
    // out.
    server.signal(SIGKILL);
  }
  ServerProcess again(database);
  const auto user = GameClient(again.port()).call("/kwo/user", nullptr, token).data["user"];
  // Equality can be asked for because the single client waits for each answer before its next
  // request: nothing is in flight at the kill.
  EXPECT_EQ(user["now_gold"], acknowledged);
  EXPECT_EQ(user["score"], 199);
}

// Many writers share each sync: an answer still means the change is on disk.
TEST(DurabilityTest, KillDuringSixtyFourConcurrentWritersLosesNothingAcknowledged) {
  constexpr int kWriters = 64;
  constexpr int kMaxCommitsEach = 400;
  constexpr std::int64_t kGold = 3;
  TempDir dir;
  const auto database = (dir.path() / "u.db").string();
  std::vector<std::string> tokens(kWriters);
  // Each thread adds to its own element and the vector is not resized while they run, so no lock
  // is needed. The totals are read after the joins.
  std::vector<std::int64_t> acknowledged(kWriters, 0);
  {
    // One address logs every writer in, and each commits as fast as it can.
    ServerProcess server(database, {"--commit-burst", "1000", "--login-burst", "1000", "--accounts-per-hour", "1000"});
    for (int w = 0; w < kWriters; ++w) {
      tokens[w] = GameClient(server.port())
                      .call("/login", {{"type", 0}, {"device", ServerHarness::wideDevice(100 + w)}, {"icon", "1"}})
                      .data["token"];
    }
    bankTheLongestRun(database);
    std::atomic<int> commits{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
      // The writer's number is copied because the loop variable moves on while the thread runs.
      // The rest is held by reference, so the threads must be joined before this block ends.
      writers.emplace_back([&, w] {
        httplib::Client http("127.0.0.1", server.port());
        http.set_tcp_nodelay(true);
        // Bounds the wait for an answer that never comes, so that the join after the kill cannot
        // hang on a writer.
        http.set_read_timeout(10, 0);
        const std::string body = Base64::encode(json{{"score", w + 1}, {"gold", kGold}}.dump());
        for (int i = 0; i < kMaxCommitsEach; ++i) {
          const auto result = http.Post("/kwo/game_over", {{"token", tokens[w]}}, body, "text/plain");
          if (!result || result->status != 200) return;  // the server is gone
          const auto answer = json::parse(*Base64::decode(result->body));
          if (answer["code"] != 0) return;
          acknowledged[w] += kGold;
          ++commits;
        }
      });
    }
    // Killed in the thick of it, once every writer has had time to commit a few times.
    while (commits < kWriters * 10) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The kill comes after 640 confirmed commits (64 writers times 10), far below the 25,600 they
    // could make, so writers are still busy. It must precede the joins: the failing requests are
    // what sends the writers home early.
    server.signal(SIGKILL);
    for (auto& writer : writers) writer.join();
  }

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* check = nullptr;
  // Reading the file after the kill first makes SQLite recover from its journal or log. The check
  // then gives a single row, "ok", if it finds no damage, and otherwise rows describing the
  // problems.
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
  // The statement has to go first: sqlite3_close refuses to close a connection that still has one
  // open.
  sqlite3_finalize(check);
  sqlite3_close(db);

  ServerProcess again(database);
  GameClient client(again.port());
  for (int w = 0; w < kWriters; ++w) {
    const auto user = client.call("/kwo/user", nullptr, tokens[w]).data["user"];
    // At most the one commit in flight when the server died may have landed unanswered.
    const std::int64_t stored = user["now_gold"];
    // With 10 commits confirmed, 30 gold is acknowledged, and the stored amount may be 30 or 33: a
    // writer sends its next commit only after the last was answered, so at most one can be
    // unconfirmed.
    EXPECT_GE(stored, acknowledged[w]) << "writer " << w;
    EXPECT_LE(stored, acknowledged[w] + kGold) << "writer " << w;
  }
}

TEST(CommandLineTest, ReadsEveryOption) {
  const auto parsed = parseCommandLine({"--listen",
                                        "0.0.0.0:9000",
                                        "--db",
                                        "/tmp/x.db",
                                        "--token-days",
                                        "7",
                                        "--day-zone",
                                        "+08:00",
                                        "--max-score",
                                        "5000",
                                        "--max-gold",
                                        "900",
                                        "--max-body-bytes",
                                        "1024",
                                        "--commit-burst",
                                        "12",
                                        "--commit-seconds",
                                        "0.5",
                                        "--login-burst",
                                        "4",
                                        "--login-seconds",
                                        "20",
                                        "--accounts-per-hour",
                                        "3",
                                        "--tokens-per-account",
                                        "2",
                                        "--connections-per-address",
                                        "64"});
  // std::get would throw on another alternative, so the test stops here if the parser returned an
  // error. The numbers passed above all differ, so a value stored in the wrong field shows up
  // below.
  ASSERT_TRUE(std::holds_alternative<ServerSettings>(parsed));
  const auto& settings = std::get<ServerSettings>(parsed);
  EXPECT_EQ(settings.host, "0.0.0.0");
  EXPECT_EQ(settings.port, 9000);
  EXPECT_EQ(settings.databasePath, "/tmp/x.db");
  EXPECT_EQ(settings.tokenLifetime, std::chrono::hours(24 * 7));
  EXPECT_FALSE(settings.dayBoundary.hostLocal);
  // An offset of +08:00 is kept as minutes, 8 * 60 = 480, and giving one turns off the host's
  // local day.
  EXPECT_EQ(settings.dayBoundary.utcOffsetMinutes, 480);
  EXPECT_EQ(settings.limits.maxScore, 5000.0);
  EXPECT_EQ(settings.limits.maxGoldPerCommit, 900);
  EXPECT_EQ(settings.limits.maxBodyBytes, 1024u);
  EXPECT_EQ(settings.limits.commitBurst, 12.0);
  EXPECT_EQ(settings.limits.secondsPerCommit, 0.5);
  EXPECT_EQ(settings.limits.loginBurst, 4.0);
  EXPECT_EQ(settings.limits.secondsPerLogin, 20.0);
  EXPECT_EQ(settings.limits.newAccountsPerHour, 3.0);
  EXPECT_EQ(settings.limits.tokensPerAccount, 2);
  EXPECT_EQ(settings.connections.maxConnectionsPerAddress, 64);
}

TEST(CommandLineTest, ReadsTheSharedBackendsAndTheRebuild) {
  const std::vector<std::string> shared = {"--db", "postgresql://game@db.example:5433/updraft", "--boards",
                                           "redis://10.0.0.7:6380"};
  const auto serve = parseCommandLine(shared);
  ASSERT_TRUE(std::holds_alternative<ServerSettings>(serve));
  EXPECT_EQ(std::get<ServerSettings>(serve).databasePath, shared[1]);
  EXPECT_EQ(std::get<ServerSettings>(serve).boards, shared[3]);
  EXPECT_EQ(std::get<ServerSettings>(parseCommandLine({})).boards, kMemoryBoards);

  auto rebuildArguments = shared;
  // The flag takes no value. It changes the kind of result, from settings to serve with to a
  // rebuild that carries those same settings.
  rebuildArguments.push_back("--rebuild-boards");
  const auto rebuild = parseCommandLine(rebuildArguments);
  ASSERT_TRUE(std::holds_alternative<RebuildBoards>(rebuild));
  EXPECT_EQ(std::get<RebuildBoards>(rebuild).settings.boards, shared[3]);

  const auto local = parseCommandLine({"--db", shared[1], "--boards", "unix:///run/redis/redis.sock"});
  ASSERT_TRUE(std::holds_alternative<ServerSettings>(local));
  EXPECT_EQ(redis::parseUrl(std::get<ServerSettings>(local).boards)->socket, "/run/redis/redis.sock");
}

TEST(CommandLineTest, DefaultsToLoopbackAndRefusesNonsense) {
  const auto defaults = parseCommandLine({});
  ASSERT_TRUE(std::holds_alternative<ServerSettings>(defaults));
  EXPECT_EQ(std::get<ServerSettings>(defaults).host, "127.0.0.1");
  EXPECT_TRUE(std::holds_alternative<HelpRequested>(parseCommandLine({"--help"})));
  // The first element spells out its type because the compiler cannot deduce one from nested
  // braces alone. The cases cover missing values, unknown options, numbers out of range, the
  // spellings inf and nan, and options that are well formed but do not go together.
  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"--listen", "nowhere"},
        {"--listen", "h:70000"},
        {"--db"},
        {"--day-zone", "Mars"},
        {"--day-zone", "+25:00"},
        {"--max-score", "inf"},
        {"--frobnicate", "1"},
        {"--frobnicate"},
        {"--token-days", "-3"},
        {"--commit-burst", "0"},
        {"--login-seconds", "nan"},
        {"--tokens-per-account", "0"},
        {"--boards", "mongo"},
        {"--boards", "redis://nowhere"},
        {"--boards", "unix://relative.sock"},
        {"--boards", "redis://127.0.0.1:6379"} /* needs PostgreSQL */,
        {"--rebuild-boards"},
        {"--db", "postgresql://db.example/game", "--rebuild-boards"} /* memory boards */}) {
    EXPECT_TRUE(std::holds_alternative<CommandLineError>(parseCommandLine(bad))) << bad[0];
  }
}

TEST(CommandLineTest, ReadsTheOperatorsOptionsAndCommands) {
  TempDir dir;
  const auto secret = (dir.path() / "secret").string();
  // The stream is a temporary, closed at the end of this statement, so the secret is on file
  // before the parser reads it. Its newline must not become part of the token.
  std::ofstream(secret) << "abc123\n";
  const auto parsed = parseCommandLine({"--io-threads", "6", "--admin-listen", "127.0.0.1:9100", "--admin-token-file",
                                        secret, "--log-level", "warn", "--request-log"});
  ASSERT_TRUE(std::holds_alternative<ServerSettings>(parsed));
  const auto& settings = std::get<ServerSettings>(parsed);
  EXPECT_EQ(settings.connections.ioThreads, 6);
  EXPECT_EQ(settings.adminPort, 9100);
  EXPECT_EQ(settings.adminToken, "abc123");
  EXPECT_EQ(settings.logLevel, LogLevel::Warn);
  EXPECT_TRUE(settings.requestLog);
  const auto quiet = parseCommandLine({});
  EXPECT_FALSE(std::get<ServerSettings>(quiet).requestLog) << "the program's request log is off by default";
  EXPECT_EQ(std::get<ServerSettings>(quiet).adminPort, -1);

  // What follows the command word belongs to the command: --x is kept as a word and not refused as
  // an unknown option.
  const auto admin =
      parseCommandLine({"admin", "--server", "127.0.0.1:9100", "--token-file", secret, "rename", "7", "--x"});
  ASSERT_TRUE(std::holds_alternative<AdminCommand>(admin));
  EXPECT_EQ(std::get<AdminCommand>(admin).words, (std::vector<std::string>{"rename", "7", "--x"}));
  EXPECT_EQ(std::get<AdminCommand>(admin).token, "abc123");
  const auto backup = parseCommandLine({"backup", "--db", "a.db", "--to", "b.db"});
  ASSERT_TRUE(std::holds_alternative<BackupCommand>(backup));
  // Backup and restore share one result type, told apart by this flag.
  EXPECT_FALSE(std::get<BackupCommand>(backup).restore);

  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"--io-threads", "0"},
        {"--log-level", "loud"},
        {"--admin-listen", "nowhere"},
        {"--admin-token-file", (dir.path() / "missing").string()},
        {"admin", "ban", "1"} /* neither --db nor --server */,
        {"admin", "--db", "a.db"} /* no command */,
        {"admin", "--server", "127.0.0.1:9100", "ban", "1"} /* no secret */,
        {"admin", "--db", "a.db", "--server", "127.0.0.1:9100", "--token-file", secret, "ban", "1"},
        {"backup", "--db", "a.db"},
        {"restore", "--db", "a.db", "--to", "b.db"},
        {"backup", "--db", "postgresql://db/game", "--to", "b.db"}}) {
    // Every case here has at least two words, so bad[1] can be read. The second word is needed to
    // tell the admin and backup cases apart.
    EXPECT_TRUE(std::holds_alternative<CommandLineError>(parseCommandLine(bad))) << bad[0] << " " << bad[1];
  }
}

}  // namespace
