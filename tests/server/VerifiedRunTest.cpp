// Verified runs against a real server whose verifier flies logs with the real game program: the
// honest log is credited exactly and ranked, every tampered one is refused with its own code.
#include "ServerHarness.h"
#include "config/Base64.h"
#include "runlog/RunLog.h"
#include "server/ApiError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>

namespace updraft::server::test {
namespace {

// Recorded by the game on a fixed clock (scripts/record-replay-logs.sh): 44 s of flight.
runlog::RunLog recordedRun() {
  std::ifstream in(std::string(UPDRAFT_TEST_SOURCE_DIR) + "/replay/desktop-keys.udrl", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  auto log = runlog::decode(bytes.str());
  EXPECT_TRUE(log) << "tests/replay/desktop-keys.udrl";
  return log.value_or(runlog::RunLog{});
}

RunChecks verifying(std::uint64_t seed) {
  RunChecks runs;
  runs.verifierCommand = {std::string(UPDRAFT_BIN_DIR) + "/updraft", "--verify-worker", "--res", UPDRAFT_TEST_RES_DIR};
  runs.verifierWorkers = 2;
  // The recorded run flew this seed; the server's tickets carry it.
  runs.newSeed = [seed] { return seed; };
  return runs;
}

class VerifiedRunTest : public ::testing::Test {
 protected:
  VerifiedRunTest() : honest(recordedRun()), server(ServerHarness::openLimits(), {}, verifying(honest.seed)) {}

  struct Ticket {
    std::string runId;
    std::uint64_t seed = 0;
  };
  Ticket ticketFor(const Player& player) {
    const auto reply = server.call("/kwo/run_start", nullptr, player);
    EXPECT_EQ(reply.code, 0);
    const auto& run = reply.data["run"];
    return {run.value("runId", ""), run.value("seed", std::uint64_t{0})};
  }
  Reply commit(const Player& player, const std::string& runId, const runlog::RunLog& log, double score,
               std::int64_t gold) {
    return server.call(
        "/kwo/game_over",
        {{"score", score}, {"gold", gold}, {"runId", runId}, {"log", Base64::encode(runlog::encode(log))}}, player);
  }
  std::int64_t gold(const Player& player) {
    return server.call("/kwo/user", nullptr, player).data["user"].value("now_gold", std::int64_t{-1});
  }
  bool ranked(const Player& player) {
    bool found = false;
    const Reply board = server.call("/kwo/ranking", {{"type", 1}}, player);
    for (const auto& entry : board.data["rankUser"])
      found |= entry.value("uid", std::int64_t{0}) == player.id && entry.value("score", 0.0) > 0;
    return found;
  }
  std::size_t countedUnverified() {
    std::size_t lines = 0;
    for (const auto& line : server.logLines()) lines += line.find("counted unverified") != std::string::npos;
    return lines;
  }

  runlog::RunLog honest;
  ServerHarness server;
};

TEST_F(VerifiedRunTest, TheHonestLogIsCreditedExactlyAndEveryTamperedOneIsRefusedWithItsCode) {
  ASSERT_GT(honest.ticks, 0u);
  ASSERT_GT(honest.result.stars, 0);
  const double flight = honest.flightSeconds();
  const double score = honest.result.score;
  const std::int64_t stars = honest.result.stars;

  struct Case {
    const char* name;
    std::function<void(runlog::RunLog&)> tamper;  // the log as sent
    double scoreDelta = 0;
    std::int64_t goldDelta = 0;
    int expected = 0;
    std::int64_t wallSeconds = 0;  // 0: comfortably more than the flight
  };
  const Case cases[] = {
      {"a changed tilt", [](runlog::RunLog& l) { l.readings[l.readings.size() / 3].tilt += 7.5; }, 0, 0,
       error::kRunMismatch},
      {"a dropped tick",
       [](runlog::RunLog& l) {
         // One tick inside a turn (readings level all along would fly the same without it).
         std::uint32_t dropped = l.ticks / 2;
         for (std::size_t i = 1; i < l.readings.size(); ++i) {
           if (l.readings[i].tilt != l.readings[i - 1].tilt) {
             dropped = l.readings[i].tick + 2;
             break;
           }
         }
         std::erase_if(l.readings, [&](const runlog::Reading& r) { return r.tick == dropped; });
         for (auto& r : l.readings) r.tick -= r.tick > dropped;
         for (auto& e : l.events) e.tick -= e.tick > dropped;
         --l.ticks;
         l.checkpoints.resize(l.ticks / runlog::kCheckpointTicks);
       },
       0, 0, error::kRunMismatch},
      {"a swapped seed", [](runlog::RunLog& l) { l.seed += 1; }, 0, 0, error::kRunMismatch},
      {"a claim one metre higher", [](runlog::RunLog&) {}, 1, 0, error::kRunMismatch},
      {"one star more", [](runlog::RunLog&) {}, 0, 1, error::kRunMismatch},
      {"a result written over", [](runlog::RunLog& l) { l.result.score += 1; }, 1, 0, error::kRunMismatch},
      {"a log longer than the wall time", [](runlog::RunLog&) {}, 0, 0, error::kRunLongerThanWallTime, 10},
  };
  const Player player = server.login(501);
  std::int64_t expectedGold = gold(player);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Ticket ticket = ticketFor(player);
    ASSERT_EQ(ticket.seed, honest.seed);
    server.advance(c.wallSeconds ? c.wallSeconds : static_cast<std::int64_t>(flight) + 30);
    runlog::RunLog sent = honest;
    c.tamper(sent);
    const Reply reply = commit(player, ticket.runId, sent, score + c.scoreDelta, stars + c.goldDelta);
    EXPECT_EQ(reply.code, c.expected);
    EXPECT_EQ(gold(player), expectedGold) << "nothing credited";
  }
  // The refusals are logged with the run's id.
  bool named = false;
  for (const auto& line : server.logLines())
    named |= line.rfind("run ", 0) == 0 && line.find("refused with 6006") != std::string::npos;
  EXPECT_TRUE(named);

  // The honest log: credited exactly and ranked.
  const Ticket ticket = ticketFor(player);
  server.advance(static_cast<std::int64_t>(flight) + 30);
  const Reply credited = commit(player, ticket.runId, honest, score, stars);
  ASSERT_EQ(credited.code, 0);
  expectedGold += stars;
  EXPECT_EQ(gold(player), expectedGold);
  EXPECT_TRUE(ranked(player));

  // The same ticket again, and another player's ticket.
  EXPECT_EQ(commit(player, ticket.runId, honest, score, stars).code, error::kRunTicketUsed);
  const Player other = server.login(502);
  const Ticket theirs = ticketFor(other);
  server.advance(static_cast<std::int64_t>(flight) + 30);
  EXPECT_EQ(commit(player, theirs.runId, honest, score, stars).code, error::kRunTicketForeign);
  EXPECT_EQ(gold(player), expectedGold);

  // A lapsed ticket loses the run nothing: one the server does not know (made up, or deleted long
  // after it lapsed), one a newer ticket replaced and one grown too old count as unverified commits.
  const auto lapsedTicket = [&](const std::string& runId) {
    EXPECT_EQ(commit(player, runId, honest, score, stars).code, 0);
    expectedGold += stars;
    EXPECT_EQ(gold(player), expectedGold);
  };
  lapsedTicket("no-such-ticket");
  const Ticket replaced = ticketFor(player);
  ticketFor(player);
  server.advance(static_cast<std::int64_t>(flight) + 30);
  lapsedTicket(replaced.runId);
  const Ticket old = ticketFor(player);
  server.advance(RunChecks{}.ticketLifetimeSeconds + 1);
  lapsedTicket(old.runId);
  EXPECT_EQ(countedUnverified(), 3u);
}

TEST_F(VerifiedRunTest, ATicketOutlivesARestartAndStaysUsedAfterTheNext) {
  const Player player = server.login(901);
  const Ticket ticket = ticketFor(player);
  server.stop();
  server.start();
  server.advance(static_cast<std::int64_t>(honest.flightSeconds()) + 30);
  const std::int64_t before = gold(player);
  ASSERT_EQ(commit(player, ticket.runId, honest, honest.result.score, honest.result.stars).code, 0);
  EXPECT_EQ(gold(player), before + honest.result.stars);
  EXPECT_TRUE(ranked(player)) << "verified, not counted unverified";
  EXPECT_EQ(countedUnverified(), 0u);
  server.stop();
  server.start();
  server.advance(3);
  EXPECT_EQ(commit(player, ticket.runId, honest, honest.result.score, honest.result.stars).code, error::kRunTicketUsed);
  EXPECT_EQ(gold(player), before + honest.result.stars);
}

// Two instances behind a balancer (run with UPDRAFT_TEST_BACKEND "postgresql+redis"): a run's
// start and its commit may reach either.
class InstancesVerifiedRunTest : public VerifiedRunTest {
 protected:
  void SetUp() override { ASSERT_EQ(server.ports().size(), 2u); }
  Reply commitOn(int port, const Player& player, const std::string& runId, const std::string& commitId) {
    return GameClient(port).call("/kwo/game_over",
                                 {{"score", honest.result.score},
                                  {"gold", honest.result.stars},
                                  {"runId", runId},
                                  {"log", Base64::encode(runlog::encode(honest))},
                                  {"commitId", commitId}},
                                 player.token);
  }
};

TEST_F(InstancesVerifiedRunTest, ATicketFromOneInstanceServesOneCommitOnEither) {
  const auto ports = server.ports();
  const Player player = server.login(902);
  const auto started = GameClient(ports[0]).call("/kwo/run_start", nullptr, player.token);
  ASSERT_EQ(started.code, 0);
  const std::string runId = started.data["run"].value("runId", "");
  server.advance(static_cast<std::int64_t>(honest.flightSeconds()) + 30);
  const std::int64_t before = gold(player);
  ASSERT_EQ(commitOn(ports[1], player, runId, "run-902").code, 0);
  EXPECT_EQ(gold(player), before + honest.result.stars);
  EXPECT_TRUE(ranked(player));
  EXPECT_EQ(countedUnverified(), 0u);
  server.advance(3);
  EXPECT_EQ(commitOn(ports[0], player, runId, "run-903").code, error::kRunTicketUsed);

  // One ticket committed on both instances at once under two commit ids: one of them serves.
  const auto next = GameClient(ports[1]).call("/kwo/run_start", nullptr, player.token);
  const std::string nextId = next.data["run"].value("runId", "");
  server.advance(static_cast<std::int64_t>(honest.flightSeconds()) + 30);
  auto first = std::async(std::launch::async, [&] { return commitOn(ports[0], player, nextId, "run-904").code; });
  auto second = std::async(std::launch::async, [&] { return commitOn(ports[1], player, nextId, "run-905").code; });
  std::vector<int> codes = {first.get(), second.get()};
  std::sort(codes.begin(), codes.end());
  EXPECT_EQ(codes, (std::vector<int>{0, error::kRunTicketUsed}));
  EXPECT_EQ(gold(player), before + 2 * honest.result.stars);
}

TEST_F(VerifiedRunTest, UnverifiedScoresAreKeptButNotRankedAndVerifiedFlightNeverOutrunsTheClock) {
  const Player player = server.login(601);
  // A commit without a ticket (offline, an older client) credits its stars within the limits,
  // but its score reaches no board.
  server.advance(120);
  const std::int64_t before = gold(player);
  ASSERT_EQ(server.call("/kwo/game_over", {{"score", 300.0}, {"gold", 40}}, player).code, 0);
  EXPECT_EQ(gold(player), before + 40);
  for (const auto& entry : server.call("/kwo/ranking", {{"type", 1}}, player).data["rankUser"])
    EXPECT_FALSE(entry.value("uid", std::int64_t{0}) == player.id && entry.value("score", 0.0) > 0) << entry.dump();

  // Farming with verified runs: tickets asked for and spent as fast as the server answers.
  // An account holds one live ticket and a run must fit the wall time since it, so in 10 s of
  // the server's clock no more than 10 s of flight is credited (the recorded run needs 44 s:
  // none), and in the next 50 s the one run that fits.
  const double flight = honest.flightSeconds();
  const auto farm = [&](int seconds) {
    std::int64_t credited = 0;
    Ticket held = ticketFor(player);
    for (int second = 0; second < seconds; ++second) {
      for (int i = 0; i < 20; ++i) {
        if (commit(player, held.runId, honest, honest.result.score, honest.result.stars).code == 0) credited += 1;
        held = ticketFor(player);
      }
      server.advance(1);
    }
    return credited;
  };
  EXPECT_EQ(farm(10), 0) << "no " << flight << "-second run fits in 10 s";
  // Waiting out the flight on one ticket earns that one run, once.
  const Ticket waited = ticketFor(player);
  server.advance(static_cast<std::int64_t>(flight) + 1);
  EXPECT_EQ(commit(player, waited.runId, honest, honest.result.score, honest.result.stars).code, 0);
  EXPECT_EQ(commit(player, waited.runId, honest, honest.result.score, honest.result.stars).code, error::kRunTicketUsed);
}

TEST_F(VerifiedRunTest, AVerifiedCommitSentAgainUnderItsIdIsAnsweredOnceAndItsTicketServesNoOther) {
  const Player player = server.login(801);
  const Ticket ticket = ticketFor(player);
  server.advance(static_cast<std::int64_t>(honest.flightSeconds()) + 30);
  const nlohmann::json sent = {{"score", honest.result.score},
                               {"gold", honest.result.stars},
                               {"runId", ticket.runId},
                               {"log", Base64::encode(runlog::encode(honest))},
                               {"commitId", "run-801"}};
  const std::int64_t before = gold(player);
  ASSERT_EQ(server.call("/kwo/game_over", sent, player).code, 0);
  // The answer was lost: the outbox sends the same commit again.
  server.advance(3);
  EXPECT_EQ(server.call("/kwo/game_over", sent, player).code, 0);
  EXPECT_EQ(gold(player), before + honest.result.stars) << "credited once";
  // The ticket under another commit's id is a used one.
  nlohmann::json other = sent;
  other["commitId"] = "run-802";
  server.advance(3);
  EXPECT_EQ(server.call("/kwo/game_over", other, player).code, error::kRunTicketUsed);
  EXPECT_EQ(gold(player), before + honest.result.stars);
}

TEST_F(VerifiedRunTest, AVerifiedRunSpendsTheFlightBudgetSoNoUnverifiedClaimAddsToIt) {
  // A fresh account, a run's flight and a second later: its budget holds that flight and one second.
  const Player player = server.login(701);
  const Ticket ticket = ticketFor(player);
  server.advance(static_cast<std::int64_t>(honest.flightSeconds()) + 1);
  ASSERT_EQ(commit(player, ticket.runId, honest, honest.result.score, honest.result.stars).code, 0);
  // The same flight claimed again without a ticket finds the budget spent: not yet.
  const std::int64_t before = gold(player);
  EXPECT_EQ(server.call("/kwo/game_over", {{"score", honest.result.score}, {"gold", honest.result.stars}}, player).code,
            error::kNotYet);
  EXPECT_EQ(gold(player), before);
  // Once the wall clock has run as long again, it fits.
  server.advance(static_cast<std::int64_t>(honest.flightSeconds()) + 1);
  EXPECT_EQ(server.call("/kwo/game_over", {{"score", honest.result.score}, {"gold", honest.result.stars}}, player).code,
            0);
}

}  // namespace
}  // namespace updraft::server::test
