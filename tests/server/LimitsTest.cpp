/*
 * Checks the limits on game commits, logins, new accounts and tokens by going up to a limit,
 * stepping past it and, where time restores it, moving the clock. The bounds come from the limit
 * structures themselves, so the tests follow a change of the defaults. Refusals are checked in the
 * answer code and, for most limits, also in the log and the stored account. Time is the harness's
 * clock, which moves only when a test advances it, so a burst happens at a single instant.
 */
#include "ServerHarness.h"

#include <gtest/gtest.h>

#include <algorithm>

using nlohmann::json;
using namespace updraft::server;
using namespace updraft::server::test;

namespace {

// The limits judge score and gold together with the time flown, so the clock has to be advanced
// first wherever the score needs flight time.
Reply commit(ServerHarness& server, const Player& player, double score, std::int64_t gold) {
  return server.call("/kwo/game_over", {{"score", score}, {"gold", gold}}, player);
}

json user(ServerHarness& server, const Player& player) {
  return server.call("/kwo/user", nullptr, player).data["user"];
}

// Searches all lines written so far, not just the newest, so the words must be specific enough not
// to match an earlier refusal.
bool logged(const ServerHarness& server, const std::string& words) {
  const auto lines = server.logLines();
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
    // Searching backwards from position 0 can match only at the start, which makes this a test for
    // the prefix.
    return line.rfind("limit ", 0) == 0 && line.find(words) != std::string::npos;
  });
}

// Default values, from which the cases derive scores and gold just inside and just outside the
// allowed range.
const CommitLimits kLimits;

struct CommitCase {
  const char* what;
  std::int64_t flownSeconds;
  double score;
  std::int64_t gold;
  const char* limitWords;  // empty: an honest commit
};

TEST(LimitsTest, CommitsBeyondWhatTheFlightAllowsAreRefusedWholeAndLogged) {
  const CommitCase cases[] = {
      {"a minute of the fastest flight", 60, kLimits.scoreCeiling(60) * 0.99, 0, ""},
      {"more than a minute can reach", 60, kLimits.scoreCeiling(60) * 1.01, 0, "s of flight reach"},
      {"the replayed body, at once", 0, 9'999'999, 0, "s of flight reach"},
      {"every star the distance holds", 3600, 100, kLimits.goldCeiling(100), ""},
      {"one star more", 3600, 100, kLimits.goldCeiling(100) + 1, "holds"},
      {"no achievement pays it", 0, 0, 1234, "no achievement pays 1234"},
      {"an empty run", 0, 0, 0, ""},
  };
  ServerHarness server;
  std::int64_t device = 100;
  for (const auto& c : cases) {
    // A new account for each case keeps the flight time and payments of one case from affecting
    // the next. The login also starts the flight time that the next line lets pass.
    const Player player = server.login(++device);
    server.advance(c.flownSeconds);
    const Reply reply = commit(server, player, c.score, c.gold);
    const bool refused = *c.limitWords != '\0';
    EXPECT_EQ(reply.code, refused ? 201 : 0) << c.what;
    const json after = user(server, player);
    // A refusal leaves both gold and score at 0, even when only one of the two was out of range.
    EXPECT_EQ(after["now_gold"], refused ? 0 : c.gold) << c.what;
    // Scores are sent with fractions but stored as whole numbers, so the expected value is cut off
    // in the same way.
    EXPECT_EQ(after["score"], refused ? 0 : static_cast<std::int64_t>(c.score)) << c.what;
    // The colon after the number keeps account 1 from matching account 10.
    if (refused) { EXPECT_TRUE(logged(server, "/kwo/game_over account=" + std::to_string(player.id) + ": ")) << c.what; }
    if (refused) { EXPECT_TRUE(logged(server, c.limitWords)) << c.what; }
  }
}

TEST(LimitsTest, FlownTimeCountsFromTheLastLoginOrCommit) {
  ServerHarness server;
  const Player player = server.login(1);
  server.advance(600);
  const double tenMinutes = kLimits.scoreCeiling(600) * 0.99;
  ASSERT_EQ(commit(server, player, tenMinutes, 0).code, 0);
  // The same run again, right away: the time it needed was spent by the first commit.
  EXPECT_EQ(commit(server, player, tenMinutes, 0).code, 201);
  server.advance(600);
  ASSERT_EQ(server.login(1).id, player.id);
  // Ten minutes have passed since the last commit, but the login just before started the count
  // again at zero.
  EXPECT_EQ(commit(server, player, tenMinutes, 0).code, 201);
  server.advance(600);
  EXPECT_EQ(commit(server, player, tenMinutes, 0).code, 0);
}

TEST(LimitsTest, EachAchievementGiftIsPaidOnlyAsOftenAsAchievementsPayIt) {
  ServerHarness server;
  const Player player = server.login(1);
  // A new account's task rewards: every achievement of the table, once each.
  const std::int64_t gifts[] = {100, 300, 500, 700, 1000, 2000, 2500, 3000, 100, 500, 1000, 2000,
                                2500, 3000, 500, 1000, 3000, 5000};
  std::int64_t total = 0;
  for (const auto gift : gifts) {
    // With a score of 0 the distance holds no stars, so the gold can pass only as an achievement's
    // reward.
    EXPECT_EQ(commit(server, player, 0, gift).code, 0) << gift;
    total += gift;
  }
  EXPECT_EQ(user(server, player)["now_gold"], total);
  // The table pays 100 twice, 3000 three times and 5000 once. One more of each is refused, and the
  // balance stays at 28,700.
  for (const auto gift : {100, 3000, 5000}) {
    EXPECT_EQ(commit(server, player, 0, gift).code, 201) << gift;
    EXPECT_TRUE(logged(server, std::to_string(gift) + " stars already paid"));
  }
  EXPECT_EQ(user(server, player)["now_gold"], total);
  // Another account has its own rewards to claim.
  EXPECT_EQ(commit(server, server.login(2), 0, 5000).code, 0);
}

TEST(LimitsTest, CommitsOfOneAccountKeepAPace) {
  ServerHarness server;
  const Player player = server.login(1);
  const Player other = server.login(2);
  const ServerLimits limits;
  // A score of 1 is accepted without flight time, so only the pace can refuse a commit here.
  for (int i = 0; i < limits.commitBurst; ++i) ASSERT_EQ(commit(server, player, 1, 0).code, 0) << i;
  EXPECT_EQ(commit(server, player, 1, 0).code, 201);
  EXPECT_TRUE(logged(server, "commits too fast"));
  EXPECT_EQ(commit(server, other, 1, 0).code, 0);
  server.advance(static_cast<std::int64_t>(limits.secondsPerCommit));
  // The wait gives back one commit and not the whole burst, which is why the next one is refused
  // again.
  EXPECT_EQ(commit(server, player, 1, 0).code, 0);
  EXPECT_EQ(commit(server, player, 1, 0).code, 201);
}

TEST(LimitsTest, LoginsFromOneAddressKeepAPace) {
  const ServerLimits limits;
  // The limits are passed explicitly because openLimits, meant for other tests, lifts the login
  // burst out of reach.
  ServerHarness server(limits);
  server.login(1);  // the account exists; the tries below only log in
  // Counting starts at 1 because the login above has already used one of the burst.
  for (int i = 1; i < limits.loginBurst; ++i) ASSERT_EQ(server.login(1).id > 0, true) << i;
  // Calls the client directly, since the harness's login would record the expected refusal as a
  // test failure.
  const auto refused = server.client().call("/login", {{"type", 0}, {"device", 1}, {"icon", "1"}});
  EXPECT_EQ(refused.code, 201);
  EXPECT_FALSE(refused.data.contains("token"));
  EXPECT_TRUE(logged(server, "/login account=0: logins from 127.0.0.1 too fast"));
  server.advance(static_cast<std::int64_t>(limits.secondsPerLogin));
  EXPECT_GT(server.login(1).id, 0);
  EXPECT_EQ(server.client().call("/login", {{"type", 0}, {"device", 1}, {"icon", "1"}}).code, 201);
}

TEST(LimitsTest, NewAccountsFromOneAddressAreCappedPerHour) {
  ServerLimits limits = ServerHarness::openLimits();
  limits.newAccountsPerHour = 30;
  ServerHarness server(limits);
  for (int device = 1; device <= 30; ++device) ASSERT_GT(server.login(device).id, 0) << device;
  const auto refused = server.client().call("/login", {{"type", 0}, {"device", 31}, {"icon", "1"}});
  EXPECT_EQ(refused.code, 201);
  EXPECT_TRUE(logged(server, "too many new accounts from 127.0.0.1 this hour"));
  // Existing accounts still log in, and the refused device made no account.
  EXPECT_GT(server.login(7).id, 0);
  server.advance(3600);
  const Player late = server.login(31);
  // Account numbers are handed out in sequence, so 31 right after the first 30 shows that the
  // refused attempt used none.
  EXPECT_EQ(late.id, 31);
}

TEST(LimitsTest, OnlyTheNewestTokensOfAnAccountWork) {
  ServerHarness server;
  const int kept = ServerLimits{}.tokensPerAccount;
  std::vector<Player> sessions;
  for (int i = 0; i < kept + 3; ++i) {
    sessions.push_back(server.login(1));
    // Each login gets a second of its own, so the age of the tokens is never a tie.
    server.advance(1);
  }
  for (std::size_t i = 0; i < sessions.size(); ++i) {
    // If five tokens were kept, there would be eight sessions: 0 to 2 answer 102 like unknown
    // tokens, and 3 to 7 still work.
    const bool newest = i + static_cast<std::size_t>(kept) >= sessions.size();
    EXPECT_EQ(server.call("/kwo/user", nullptr, sessions[i]).code, newest ? 0 : 102) << i;
  }
}

}  // namespace
