// A SQLite database backed up while its server is busy writing, and put back.
#include "ServerHarness.h"
#include "ServerProcess.h"
#include "config/Base64.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <thread>

using json = nlohmann::json;
using namespace updraft::server;
using namespace updraft::server::test;

namespace {

std::int64_t storedGold(const std::string& database) {
  sqlite3* db = nullptr;
  sqlite3_open(database.c_str(), &db);
  sqlite3_stmt* sum = nullptr;
  sqlite3_prepare_v2(db, "SELECT coalesce(sum(gold), -1) FROM account", -1, &sum, nullptr);
  sqlite3_step(sum);
  const std::int64_t gold = sqlite3_column_int64(sum, 0);
  sqlite3_finalize(sum);
  sqlite3_close(db);
  return gold;
}

TEST(BackupTest, ABackupTakenUnderWritesRestoresToAWorkingDatabase) {
  TempDir dir;
  const auto database = (dir.path() / "u.db").string();
  const auto backup = (dir.path() / "backup.db").string();
  constexpr int kWriters = 8;
  std::int64_t acknowledgedBefore = 0;
  std::vector<std::string> tokens(kWriters);
  {
    ServerProcess server(database, {"--commit-burst", "100000", "--login-burst", "100", "--accounts-per-hour", "100"});
    for (int w = 0; w < kWriters; ++w) {
      tokens[w] = GameClient(server.port())
                      .call("/login", {{"type", 0}, {"device", ServerHarness::wideDevice(w + 1)}, {"icon", "1"}})
                      .data["token"];
    }
    // Renames, as fast as each writer can: every one a write that syncs.
    std::atomic<bool> stop{false};
    std::atomic<std::int64_t> acknowledged{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
      writers.emplace_back([&, w] {
        httplib::Client http("127.0.0.1", server.port());
        const std::string body = Base64::encode(json{{"name", "w" + std::to_string(w)}, {"icon", "2"}}.dump());
        while (!stop) {
          const auto result = http.Post("/kwo//modify_name_or_icon", {{"token", tokens[w]}}, body, "text/plain");
          if (!result || result->status != 200) return;
          ++acknowledged;
        }
      });
    }
    while (acknowledged < 200) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const ProgramRun taken = runServerProgram("backup --db " + database + " --to " + backup);
    EXPECT_EQ(taken.exitCode, 0) << taken.output;
    EXPECT_EQ(taken.output, "backed up " + database + " to " + backup + "\n");
    acknowledgedBefore = acknowledged;

    // Not onto a database a server holds.
    const ProgramRun refused = runServerProgram("restore --db " + database + " --from " + backup);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.output.find("in use by another server process"), std::string::npos) << refused.output;
    stop = true;
    for (auto& writer : writers) writer.join();
    EXPECT_GT(acknowledged, acknowledgedBefore) << "the server wrote on while the backup was taken";
  }

  // Onto a new file, and onto the old one, once no server holds it.
  const auto restored = (dir.path() / "restored.db").string();
  for (const auto& target : {restored, database}) {
    const ProgramRun put = runServerProgram("restore --db " + target + " --from " + backup);
    EXPECT_EQ(put.exitCode, 0) << put.output;
    ServerProcess again(target);
    GameClient client(again.port());
    for (int w = 0; w < kWriters; ++w) {
      // The sessions of the logins before the backup work on what it restored.
      EXPECT_EQ(client.call("/kwo/user", nullptr, tokens[w]).code, 0) << "writer " << w << " on " << target;
    }
  }

  // A damaged backup is refused and leaves the database as it was.
  const auto damaged = (dir.path() / "damaged.db").string();
  std::ofstream(damaged) << "SQLite format 3" << std::string(5000, 'x');
  const std::int64_t before = storedGold(database);
  const ProgramRun refused = runServerProgram("restore --db " + database + " --from " + damaged);
  EXPECT_EQ(refused.exitCode, 1) << refused.output;
  EXPECT_EQ(storedGold(database), before);
  EXPECT_EQ(runServerProgram("backup --db " + (dir.path() / "none.db").string() + " --to " + backup).exitCode, 1);
}

}  // namespace
