/*
 * Sends commits and logins to a test server whose clock the tests advance by hand, then compares
 * the reply code, the stored account and the logged refusal with what the limits allow. A commit
 * can meet several limits: the stars its distance holds, the flight time the account has banked,
 * the pace of commits and, for a score of 0, the achievement gifts. A test therefore logs in
 * before it advances the clock, because time banks for an account from its login, and it leaves
 * ample room in the limits it is not testing.
 */
#include "ServerHarness.h"

#include "server/Backends.h"

#include <gtest/gtest.h>

#include <optional>

#include <algorithm>
#include <cmath>

using nlohmann::json;
using namespace updraft::server;
using namespace updraft::server::test;

namespace {

// The gold is what this commit adds, not the account's new total. With a score of 0 it is taken as
// an achievement's gift, which needs no flight time.
Reply commit(ServerHarness& server, const Player& player, double score, std::int64_t gold) {
  return server.call("/kwo/game_over", {{"score", score}, {"gold", gold}}, player);
}

json user(ServerHarness& server, const Player& player) {
  return server.call("/kwo/user", nullptr, player).data["user"];
}

// Whether a limit's refusal was logged with these words, and for this route and account when given.
bool logged(const ServerHarness& server, const std::string& words, const std::string& route = "",
            std::optional<std::int64_t> account = std::nullopt) {
  const auto lines = server.logLines();
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
    const json logged = json::parse(line);
    // The event is compared first, so that the limit is read as a string only on lines that are
    // about a limit.
    return logged["event"] == "limit" && logged["level"] == "warn" &&
           logged["limit"].get<std::string>().find(words) != std::string::npos &&
           (route.empty() || logged["route"] == route) && (!account || logged["account"] == *account);
  });
}

// The tests derive their scores and stars from these ceilings, so that the cases move along when a
// limit is tuned.
const CommitLimits kLimits;

// A commit no flight allows is refused for good (201); one the budget has not grown to yet is
// refused for now (202), and passes once it has.
constexpr int kRefused = 201;
// Also the answer to commits that come faster than the account's pace.
constexpr int kNotYet = 202;

// One commit on a fresh account, sent flownSeconds after its login. For a refusal, limitWords must
// appear in the logged limit.
struct CommitCase {
  const char* what;
  std::int64_t flownSeconds;
  double score;
  std::int64_t gold;
  int code;
  const char* limitWords;  // empty: an honest commit
};

TEST(LimitsTest, CommitsBeyondWhatTheFlightAllowsAreRefusedWholeAndLogged) {
  // Picking up stars takes flight time too, even at a score of 1. If flightSeconds gave 12.4 for
  // these stars, the honest case below would wait 13 seconds, rounded up to have enough, and the
  // early one 6.
  const std::int64_t starsOfAShortRun = kLimits.goldCeiling(1);
  // The star cases wait an hour, so that time is no obstacle and the star ceiling alone decides.
  // The score cases stay 1% to either side of the ceiling for 60 seconds.
  const CommitCase cases[] = {
      {"a minute of the fastest flight", 60, kLimits.scoreCeiling(60) * 0.99, 0, 0, ""},
      {"more than a minute can reach", 60, kLimits.scoreCeiling(60) * 1.01, 0, kNotYet,
       "s of flight, the budget holds"},
      {"the replayed body, at once", 0, 9'999'999, 0, kRefused, "s of flight, the budget holds"},
      {"every star the distance holds", 3600, 100, kLimits.goldCeiling(100), 0, ""},
      {"one star more", 3600, 100, kLimits.goldCeiling(100) + 1, kRefused, "holds"},
      {"a short run's stars, picked up in the time they take",
       static_cast<std::int64_t>(std::ceil(kLimits.flightSeconds(1, starsOfAShortRun))), 1, starsOfAShortRun, 0, ""},
      {"a short run's stars, sooner than they can be picked up",
       static_cast<std::int64_t>(kLimits.flightSeconds(1, starsOfAShortRun) / 2), 1, starsOfAShortRun, kNotYet,
       "s of flight, the budget holds"},
      {"no achievement pays it", 0, 0, 1234, kRefused, "no achievement pays 1234"},
      {"an empty run", 0, 0, 0, 0, ""},
  };
  ServerHarness server;
  std::int64_t device = 100;
  for (const auto& c : cases) {
    // A new account per case starts with no stars, no score and no banked time, so no case can
    // live on what an earlier one left.
    const Player player = server.login(++device);
    server.advance(c.flownSeconds);
    const Reply reply = commit(server, player, c.score, c.gold);
    const bool refused = c.code != 0;
    EXPECT_EQ(reply.code, c.code) << c.what;
    const json after = user(server, player);
    // A refusal takes nothing from the commit: stars within their ceiling are lost too when the
    // score is too high. An accepted score is stored without its fraction.
    EXPECT_EQ(after["now_gold"], refused ? 0 : c.gold) << c.what;
    EXPECT_EQ(after["score"], refused ? 0 : static_cast<std::int64_t>(c.score)) << c.what;
    if (refused) {
      EXPECT_TRUE(logged(server, c.limitWords, "/kwo/game_over", player.id)) << c.what;
    }
  }
}

TEST(LimitsTest, TheStarsCeilingIsWhatTheCourseLays) {
  // The first segment's stars lie ready at the start; from there on the course adds its stars at
  // most at its densest stars per metre climbed, and never a whole segment's worth per metre.
  EXPECT_GE(kLimits.goldCeiling(0), 200);
  EXPECT_LT(kLimits.goldCeiling(0), 400);
  // At a score of 1,000 the ceiling must lie below 1.6 * 1,000 + 400 = 2,000 stars and above the
  // ceiling at 500, so it neither runs away nor flattens out.
  for (const double score : {1'000.0, 100'000.0, 1'000'000.0}) {
    EXPECT_LT(kLimits.goldCeiling(score), 1.6 * score + 400) << score;
    EXPECT_GT(kLimits.goldCeiling(score), kLimits.goldCeiling(score / 2)) << score;
  }
}

// The steps share one account and run in order, each starting from the balance the previous one
// left.
struct BudgetStep {
  const char* what;
  std::int64_t wait;     // seconds before the step
  bool logsIn;           // logs in again first
  double flightSeconds;  // the commit's score, in seconds of the fastest flight
  bool accepted;
};

TEST(LimitsTest, CommitsSpendOneFlightBudgetThatGrowsWithTimeUpToTheLongestRun) {
  const ServerLimits limits;
  const double longestRun = limits.longestRunSeconds;
  // The balance in seconds, roughly: 600 - 594 leaves 6, and the two refusals spend nothing. Then
  // 306 - 297 leaves 9, 609 - 297 leaves 312, and 312 - 297 leaves 15, too few for 30. The idle
  // hours fill it to longestRun, of which 5 remain, too few for 60.
  const BudgetStep steps[] = {
      {"ten minutes flown after ten minutes", 600, false, 594, true},
      {"the same run again at once", 0, false, 594, false},
      {"a login renews nothing", 0, true, 60, false},
      {"five minutes later, a five-minute run", 300, false, 297, true},
      {"ten minutes later, the first half of a ten-minute run", 600, false, 297, true},
      {"the second half", 0, false, 297, true},
      {"and no more than the seconds left over", 0, false, 30, false},
      {"ten idle hours bank only the longest run", 36'000, false, longestRun - 5, true},
      {"then nothing", 0, false, 60, false},
  };
  ServerHarness server;
  const Player player = server.login(1);
  for (const auto& step : steps) {
    server.advance(step.wait);
    if (step.logsIn) {
      // Must be the same account: a new one would bring a budget of its own and the step would
      // prove nothing.
      ASSERT_EQ(server.login(1).id, player.id);
    }
    const Reply reply = commit(server, player, kLimits.scoreCeiling(step.flightSeconds), 0);
    EXPECT_EQ(reply.code, step.accepted ? 0 : kNotYet) << step.what;
  }
}

TEST(LimitsTest, AnAccountWithoutABudgetGetsAFreshOneAtLogin) {
  ServerHarness server;
  const Player player = server.login(1);
  // As an account from before the budget, never seen since, is stored.
  server.stop();
  {
    // Opened only while the server is stopped, and closed by the end of this scope before the
    // server opens the same storage again.
    Backends backends(server.settings());
    backends.storage().transact([&](StorageTransaction& tx) { tx.setFlightBalance(player.id, FlightBalance{}); });
  }
  server.start();
  // Twenty days bank nothing without a budget: even one second's score is refused afterwards.
  server.advance(20 * 24 * 3600);
  EXPECT_EQ(commit(server, player, 10'000'000, 0).code, kRefused);
  EXPECT_EQ(commit(server, player, kLimits.scoreCeiling(1), 0).code, kNotYet);
  ASSERT_EQ(server.login(1).id, player.id);
  server.advance(60);
  // The score for 61 seconds goes first, since the accepted one for 59 uses up nearly all of the
  // 60 banked since the login. Being refused, it costs nothing.
  EXPECT_EQ(commit(server, player, kLimits.scoreCeiling(61), 0).code, kNotYet);
  EXPECT_EQ(commit(server, player, kLimits.scoreCeiling(59), 0).code, 0);
}

TEST(LimitsTest, EachAchievementGiftIsPaidOnlyAsOftenAsAchievementsPayIt) {
  ServerHarness server;
  const Player player = server.login(1);
  // A new account's task rewards: every achievement of the table, once each.
  const std::int64_t gifts[] = {100, 300,  500,  700,  1000, 2000, 2500, 3000, 100,
                                500, 1000, 2000, 2500, 3000, 500,  1000, 3000, 5000};
  std::int64_t total = 0;
  // An amount may be paid as often as it stands in the table: 100 twice, 3000 three times, 5000
  // once. The loop uses these up, so one more of each is refused below.
  for (const auto gift : gifts) {
    EXPECT_EQ(commit(server, player, 0, gift).code, 0) << gift;
    total += gift;
  }
  EXPECT_EQ(user(server, player)["now_gold"], total);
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
  // Banks far more flight time than these tiny commits need, so that the pace is what refuses
  // them.
  server.advance(60);
  const ServerLimits limits;
  for (int i = 0; i < limits.commitBurst; ++i) ASSERT_EQ(commit(server, player, 1, 0).code, 0) << i;
  EXPECT_EQ(commit(server, player, 1, 0).code, kNotYet);
  EXPECT_TRUE(logged(server, "commits too fast"));
  EXPECT_EQ(commit(server, other, 1, 0).code, 0);
  // One interval gives back one commit, not the whole burst: the first passes and the second is
  // refused.
  server.advance(static_cast<std::int64_t>(limits.secondsPerCommit));
  EXPECT_EQ(commit(server, player, 1, 0).code, 0);
  EXPECT_EQ(commit(server, player, 1, 0).code, kNotYet);
}

TEST(LimitsTest, LoginsArePacedPerAccountSoPlayersBehindOneAddressAreNotLockedOut) {
  const ServerLimits limits;
  ServerHarness server(limits);
  const Player polling = server.login(1);
  // Starts at 1 because the login above already counts: with a burst of 5, four more pass here and
  // the sixth is refused.
  for (int i = 1; i < limits.loginBurst; ++i) ASSERT_EQ(server.login(1).id, polling.id) << i;
  const auto refused =
      server.client().call("/login", {{"type", 0}, {"device", ServerHarness::wideDevice(1)}, {"icon", "1"}});
  EXPECT_EQ(refused.code, 201);
  EXPECT_FALSE(refused.data.contains("token"));
  EXPECT_TRUE(logged(server, "logins too fast", "/login", polling.id));
  // Every other player on the same address still logs in, new or known, again and again.
  for (int player = 2; player <= 6; ++player) {
    for (int i = 0; i < 3; ++i) EXPECT_GT(server.login(player).id, 0) << player;
  }
  server.advance(static_cast<std::int64_t>(limits.secondsPerLogin));
  EXPECT_EQ(server.login(1).id, polling.id);
  EXPECT_EQ(server.client().call("/login", {{"type", 0}, {"device", ServerHarness::wideDevice(1)}, {"icon", "1"}}).code,
            201);
}

TEST(LimitsTest, NewAccountsFromOneAddressAreCappedPerHour) {
  ServerLimits limits = ServerHarness::openLimits();
  limits.newAccountsPerHour = 30;
  ServerHarness server(limits);
  // Fills the hour's cap exactly, so device 31 is the first one over it.
  for (int device = 1; device <= 30; ++device) ASSERT_GT(server.login(device).id, 0) << device;
  const auto refused =
      server.client().call("/login", {{"type", 0}, {"device", ServerHarness::wideDevice(31)}, {"icon", "1"}});
  EXPECT_EQ(refused.code, 201);
  EXPECT_TRUE(logged(server, "too many new accounts from 127.0.0.1 this hour"));
  // Existing accounts still log in, and the refused device made no account.
  EXPECT_GT(server.login(7).id, 0);
  server.advance(3600);
  const Player late = server.login(31);
  // Ids are given out in sequence, so 31 shows that the refused attempt used none up.
  EXPECT_EQ(late.id, 31);
}

TEST(LimitsTest, OnlyTheNewestTokensOfAnAccountWorkInTheOrderTheyWereIssued) {
  ServerHarness server;
  const int kept = ServerLimits{}.tokensPerAccount;
  // Logins a second apart, and logins within one second, whose tokens all expire alike.
  for (const std::int64_t secondsApart : {1, 0}) {
    std::vector<Player> sessions;
    for (int i = 0; i < kept + 3; ++i) {
      // The two rounds use devices 2 and 1, hence separate accounts, so the tokens of one round
      // cannot push out those of the other.
      sessions.push_back(server.login(secondsApart + 1));
      server.advance(secondsApart);
    }
    for (std::size_t i = 0; i < sessions.size(); ++i) {
      // If 5 tokens were kept, there would be 8 logins: i + 5 >= 8 holds from i = 3 on, so tokens
      // 0 to 2 must answer 102 and the last five still work.
      const bool newest = i + static_cast<std::size_t>(kept) >= sessions.size();
      EXPECT_EQ(server.call("/kwo/user", nullptr, sessions[i]).code, newest ? 0 : 102)
          << i << " of logins " << secondsApart << " s apart";
    }
  }
}

}  // namespace
