// An operator's moderation, sent to a running server's admin address (on every backend) and
// run by the program on the database.
#include "ServerHarness.h"
#include "ServerProcess.h"
#include "server/AdminClient.h"

#include <gtest/gtest.h>

#include <fstream>

using json = nlohmann::json;
using namespace updraft::server;
using namespace updraft::server::test;

namespace {

// Each test gets its own server with two players: one to moderate, and one who stays untouched and
// looks at the boards.
class ModerationTest : public ::testing::Test {
 protected:
  // Goes over the network to the admin port, as an operator's command would. Pass another token to
  // see it refused.
  AdminAnswer admin(const std::vector<std::string>& command, const std::string& token = ServerHarness::kAdminToken) {
    return sendModeration("127.0.0.1", server.adminPort(), token, command);
  }
  // Who is on a board, as another player sees it: id and shown value, best first.
  std::vector<std::pair<std::int64_t, std::int64_t>> board(int type) {
    std::vector<std::pair<std::int64_t, std::int64_t>> rows;
    // Type 1 is the score board, type 2 the stars board.
    const auto reply = server.call("/kwo/ranking", {{"type", type}}, watcher);
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
    EXPECT_EQ(reply.code, 0);
    for (const auto& row : reply.data["rankTop"]) {
      rows.emplace_back(row["uid"], row["score"]);
    }
    return rows;
  }

  // Declared before the players: members are initialised in this order, and both logins need the
  // running server.
  ServerHarness server;
  Player cheat = server.login(1);
  Player watcher = server.login(2);
};

TEST_F(ModerationTest, ABannedPlayerIsOffTheBoardsAndItsCommitsAreRefusedUntilUnbanned) {
  ASSERT_EQ(server.flyAndCommit(cheat, 900, 40).code, 0);
  ASSERT_EQ(server.flyAndCommit(watcher, 100, 10).code, 0);
  const std::string id = std::to_string(cheat.id);

  const auto banned = admin({"ban", id});
  EXPECT_EQ(banned.status, 200);
  EXPECT_EQ(banned.text, "account " + id + " banned\n");
  using Rows = std::vector<std::pair<std::int64_t, std::int64_t>>;
  // The ban takes effect on both boards at once, and the watcher moves up to the top.
  EXPECT_EQ(board(1), (Rows{{watcher.id, 100}}));
  EXPECT_EQ(board(2), (Rows{{watcher.id, 10}}));
  EXPECT_EQ(server.flyAndCommit(cheat, 950, 50).code, 104);
  // Still a player: its own data answers, and stars it spends do not bring it back.
  EXPECT_EQ(server.call("/kwo/user", nullptr, cheat).data["user"]["now_gold"], 40);
  EXPECT_EQ(board(2), (Rows{{watcher.id, 10}}));

  EXPECT_EQ(admin({"unban", id}).status, 200);
  // The account returns with the values it had when banned, 900 and 40. The 950 and 50 it tried in
  // between left no trace.
  EXPECT_EQ(board(1), (Rows{{cheat.id, 900}, {watcher.id, 100}}));
  EXPECT_EQ(board(2), (Rows{{cheat.id, 40}, {watcher.id, 10}}));
  EXPECT_EQ(server.flyAndCommit(cheat, 950, 5).code, 0);

  // The commits it made, newest first; the refused one is not among them.
  const auto commits = admin({"commits", id, "5"});
  EXPECT_EQ(commits.status, 200);
  // Five were asked for, but the account has two: 900 before the ban and 950 after it.
  EXPECT_EQ(commits.text.substr(0, commits.text.find('\n')), "account " + id + ": 2 commits shown");
  // Newest first, so the later commit stands earlier in the text.
  EXPECT_LT(commits.text.find("score 950.0  stars 5"), commits.text.find("score 900.0  stars 40"));
}

TEST_F(ModerationTest, ANameAndAScoreCanBeTakenAwayAndBadCommandsChangeNothing) {
  ASSERT_EQ(server.flyAndCommit(cheat, 900, 40).code, 0);
  const std::string id = std::to_string(cheat.id);
  EXPECT_EQ(admin({"rename", id, "Kite"}).status, 200);
  EXPECT_EQ(server.call("/kwo/ranking", {{"type", 1}}, watcher).data["rankTop"][0]["nickname"], "Kite");
  EXPECT_EQ(admin({"clear-score", id}).status, 200);
  // The watcher has committed nothing, so without the cheat's score this board is empty. The stars
  // are kept apart and stay on theirs.
  EXPECT_TRUE(server.call("/kwo/ranking", {{"type", 1}}, watcher).data["rankTop"].empty());
  EXPECT_EQ(server.call("/kwo/ranking", {{"type", 2}}, watcher).data["rankTop"][0]["uid"], cheat.id);

  struct Bad {
    std::vector<std::string> command;
    const char* says;
  };
  // Malformed or impossible commands answer 400 with the reason. An id must be a number
  // throughout: "1; DROP TABLE account" is not read as account 1.
  for (const Bad& bad :
       {Bad{{"rename", id, ""}, "the game would refuse this name"},
        Bad{{"rename", id, "seven77"}, "the game would refuse this name"}, Bad{{"ban", "99999"}, "no account 99999"},
        Bad{{"ban", "1; DROP TABLE account"}, "not an account id"}, Bad{{"commits", id, "0"}, "not a count"},
        Bad{{"ban"}, "wrong arguments"}, Bad{{"delete-everything"}, "unknown command"}}) {
    const auto answer = admin(bad.command);
    EXPECT_EQ(answer.status, 400) << bad.command[0];
    EXPECT_NE(answer.text.find(bad.says), std::string::npos) << answer.text;
  }
  // A wrong token and an empty one both answer 403, although the command itself is valid.
  EXPECT_EQ(admin({"ban", id}, "guessed").status, 403);
  EXPECT_EQ(admin({"ban", id}, "").status, 403);
  const auto user = server.call("/kwo/user", nullptr, cheat).data["user"];
  EXPECT_EQ(user["name"], "Kite");
  EXPECT_EQ(server.flyAndCommit(cheat, 10, 1).code, 0) << "not banned by a refused command";
}

// The program: on a SQLite file only while no server holds it, else through the server.
TEST(ModerationProgramTest, TheCommandRunsOnAFreeDatabaseOrThroughTheServerThatHoldsIt) {
  TempDir dir;
  const auto database = (dir.path() / "u.db").string();
  const auto secret = (dir.path() / "secret").string();
  // The temporary stream closes at the end of this statement, so the token is on disk before the
  // server reads it.
  std::ofstream(secret) << "s3cret-for-the-test\n";
  const auto run = [](const std::string& arguments) {
    const ProgramRun done = runServerProgram(arguments);
    return std::make_pair(done.exitCode, done.output);
  };
  {
    // Port 0 lets the system choose a free port, which the program then prints.
    ServerProcess server(database, {"--admin-listen", "127.0.0.1:0", "--admin-token-file", secret});
    const std::string adminLine = server.nextLine();
    const std::string address = adminLine.substr(std::string("admin on ").size(), adminLine.size() - 10);
    // The first login on an empty database creates account 1, which the commands below name.
    ASSERT_EQ(GameClient(server.port())
                  .call("/login", {{"type", 0}, {"device", ServerHarness::wideDevice(1)}, {"icon", "1"}})
                  .code,
              0);

    // The running server holds the file, so the direct command exits with 1 and bans nobody. The
    // same ban sent through the server succeeds.
    const auto direct = run("admin --db " + database + " ban 1");
    EXPECT_EQ(direct.first, 1);
    EXPECT_NE(direct.second.find("in use by another server process"), std::string::npos) << direct.second;
    const auto through = run("admin --server " + address + " --token-file " + secret + " ban 1");
    EXPECT_EQ(through, std::make_pair(0, std::string("account 1 banned\n")));
  }
  // The server ended with the scope above and released the file. The ban it carried out is found
  // in the database.
  const auto offline = run("admin --db " + database + " commits 1");
  EXPECT_EQ(offline, std::make_pair(0, std::string("account 1 (banned): 0 commits shown\n")));
}

}  // namespace
