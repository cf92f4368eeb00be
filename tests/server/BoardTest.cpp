#include "ServerHarness.h"
#include "config/Base64.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using nlohmann::json;
using namespace updraft::server::test;

namespace {

class BoardTest : public ::testing::Test {
 protected:
  // A run's commit after the longest run's time, so the flight budget holds any honest score.
  Reply commit(const Player& player, const json& score, const json& gold) {
    server.advance(static_cast<std::int64_t>(updraft::server::ServerLimits{}.longestRunSeconds));
    return server.call("/kwo/game_over", {{"score", score}, {"gold", gold}}, player);
  }
  Reply board(const Player& player, int type) { return server.call("/kwo/ranking", {{"type", type}}, player); }
  // (uid, score, ranking) of each entry
  static std::vector<std::tuple<std::int64_t, std::int64_t, std::int64_t>> rows(const json& list) {
    std::vector<std::tuple<std::int64_t, std::int64_t, std::int64_t>> out;
    for (const auto& entry : list) out.emplace_back(entry["uid"], entry["score"], entry["ranking"]);
    return out;
  }

  ServerHarness server;
};

TEST_F(BoardTest, CommitAddsGoldAndKeepsTheBestScore) {
  const Player player = server.login(1);
  auto reply = commit(player, 120.75, 30);
  ASSERT_EQ(reply.code, 0);
  EXPECT_EQ(reply.data["user"]["now_gold"], 30);
  EXPECT_EQ(reply.data["user"]["score"], 120);
  reply = commit(player, 80, 5);
  ASSERT_EQ(reply.code, 0);
  EXPECT_EQ(reply.data["user"]["now_gold"], 35);
  EXPECT_EQ(reply.data["user"]["score"], 120);
  ASSERT_EQ(reply.data["userRank"].size(), 1u);
  EXPECT_EQ(reply.data["userRank"][0], (json{{"uid", player.id},
                                             {"nickname", "飞行员" + std::to_string(player.id)},
                                             {"score", 120},
                                             {"ranking", 1},
                                             {"icon", "1"}}));
}

TEST_F(BoardTest, CommitAnswersThePlayerBetweenItsNeighbours) {
  const Player top = server.login(1);
  const Player middle = server.login(2);
  const Player low = server.login(3);
  // The outer two commit first, so that the middle player has a neighbour on both sides when its
  // own answer is built.
  commit(top, 300, 0);
  commit(low, 100, 0);
  auto reply = commit(middle, 200, 0);
  EXPECT_EQ(rows(reply.data["userRank"]),
            (decltype(rows({})){{top.id, 300, 1}, {middle.id, 200, 2}, {low.id, 100, 3}}));
  // A run of 10 does not lower the best of 300, so this player keeps place 1. With no one above,
  // the answer has two rows and not three.
  reply = commit(top, 10, 0);
  EXPECT_EQ(rows(reply.data["userRank"]), (decltype(rows({})){{top.id, 300, 1}, {middle.id, 200, 2}}));
  reply = commit(low, 0, 0);
  EXPECT_EQ(rows(reply.data["userRank"]), (decltype(rows({})){{middle.id, 200, 2}, {low.id, 100, 3}}));
}

TEST_F(BoardTest, CommitRejectsImplausibleValues) {
  const Player player = server.login(1);
  const std::vector<std::pair<json, json>> refused = {
      {-1, 0}, {"10", 0}, {nullptr, 0}, {1e8, 0}, {10, -1}, {10, 1.5}, {10, "3"}, {10, 50001}, {10, nullptr},
  };
  for (const auto& [score, gold] : refused) {
    EXPECT_EQ(commit(player, score, gold).code, 201) << score << " " << gold;
  }
  EXPECT_EQ(server.call("/kwo/game_over", {{"score", 1}}, player).code, 201);
  // Non-finite numbers, as a careless client might write them.
  for (const char* text : {R"({"score":1e999,"gold":0})", R"({"score":NaN,"gold":0})", R"({"score":Infinity,"gold":0})",
                           R"({"score":5,"gold":1e999})"}) {
    EXPECT_EQ(server.client().callRaw("/kwo/game_over", Base64::encode(text), player.token).code, 201) << text;
  }
  const auto user = server.call("/kwo/user", nullptr, player).data["user"];
  EXPECT_EQ(user["now_gold"], 0);
  // The largest achievement gift, and the most stars of one commit in the longest run, pass.
  EXPECT_EQ(commit(player, 0, 5000).code, 0);
  EXPECT_EQ(commit(player, updraft::server::CommitLimits().scoreCeiling(3500), 50000).code, 0);
}

// A commit sent again under its id (its answer was lost) credits nothing more and is answered
// as the first time; the id is the account's own, so another player's same id is a new commit.
TEST_F(BoardTest, CommitIdIsAppliedOncePerAccount) {
  const Player player = server.login(1);
  const Player other = server.login(2);
  server.advance(600);
  const json run = {{"score", 150.5}, {"gold", 12}, {"commitId", "run-7f3a"}};
  for (int attempt = 0; attempt < 3; ++attempt) {
    const auto reply = server.call("/kwo/game_over", run, player);
    ASSERT_EQ(reply.code, 0) << attempt;
    EXPECT_EQ(reply.data["user"]["now_gold"], 12) << attempt;
    EXPECT_EQ(reply.data["user"]["score"], 150) << attempt;
    ASSERT_EQ(reply.data["userRank"].size(), 1u);
  }
  EXPECT_EQ(server.call("/kwo/game_over", run, other).data["user"]["now_gold"], 12);

  // Achievement payouts: two ids of one count pay once each; a refused id stays refused even
  // once the rule would let it through.
  const json paid = {{"score", 0}, {"gold", 100}, {"commitId", "task-1"}};
  EXPECT_EQ(server.call("/kwo/game_over", paid, player).data["user"]["now_gold"], 112);
  EXPECT_EQ(server.call("/kwo/game_over", paid, player).data["user"]["now_gold"], 112);
  const json unknownGift = {{"score", 0}, {"gold", 7}, {"commitId", "task-x"}};
  EXPECT_EQ(server.call("/kwo/game_over", unknownGift, player).code, 201);
  EXPECT_EQ(server.call("/kwo/game_over", unknownGift, player).code, 201);
  const json tooFar = {{"score", 9e6}, {"gold", 0}, {"commitId", "run-far"}};
  EXPECT_EQ(server.call("/kwo/game_over", tooFar, player).code, 201);
  server.advance(24 * 3600);
  EXPECT_EQ(server.call("/kwo/game_over", tooFar, player).code, 201) << "the first answer stands";
  EXPECT_EQ(server.call("/kwo/user", nullptr, player).data["user"]["now_gold"], 112);

  // Ids the server cannot keep are refused; commits without one work as they always did.
  for (const json& id : {json(""), json(42), json(std::string(65, 'a')), json("a b"), json("é")}) {
    EXPECT_EQ(server.call("/kwo/game_over", {{"score", 1}, {"gold", 0}, {"commitId", id}}, player).code, 201) << id;
  }
  EXPECT_EQ(server.call("/kwo/game_over", {{"score", 1}, {"gold", 1}}, player).data["user"]["now_gold"], 113);
  EXPECT_EQ(server.call("/kwo/game_over", {{"score", 1}, {"gold", 1}}, player).data["user"]["now_gold"], 114);
}

// Refused for now (the budget had not grown to it yet), a commit's id is not kept: the same id
// sent again once the budget holds it is credited, and only once.
TEST_F(BoardTest, ACommitRefusedForNowIsCreditedWhenSentAgainLater) {
  const Player player = server.login(1);
  const json run = {{"score", 300}, {"gold", 40}, {"commitId", "run-before-login"}};
  EXPECT_EQ(server.call("/kwo/game_over", run, player).code, 202);
  server.advance(5);
  for (int attempt = 0; attempt < 2; ++attempt) {
    const auto reply = server.call("/kwo/game_over", run, player);
    ASSERT_EQ(reply.code, 0) << attempt;
    EXPECT_EQ(reply.data["user"]["now_gold"], 40) << attempt;
  }
}

TEST_F(BoardTest, ScoreBoardTopFiveAndOneNeighbourEachSide) {
  std::vector<Player> players;
  for (int i = 0; i < 14; ++i) {
    // Steps of 10 give every player a distinct score, from 1000 for index 0 down to 870 for index
    // 13, so no tie rule comes into play.
    players.push_back(server.login(100 + i));
    commit(players.back(), 1000 - 10 * i, 0);  // player i holds place i + 1
  }
  // Index 6 holds place 7, far enough down that its neighbourhood, places 6 to 8, does not overlap
  // the top five.
  const auto reply = board(players[6], 1);
  ASSERT_EQ(reply.code, 0);
  const auto top = rows(reply.data["rankTop"]);
  ASSERT_EQ(top.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(top[i], std::make_tuple(players[i].id, 1000 - 10 * i, i + 1));
  EXPECT_EQ(rows(reply.data["rankUser"]),
            (decltype(rows({})){{players[5].id, 950, 6}, {players[6].id, 940, 7}, {players[7].id, 930, 8}}));
  const auto& entry = reply.data["rankUser"][1];
  EXPECT_EQ(entry["nickname"], "飞行员" + std::to_string(players[6].id));
  EXPECT_EQ(entry["icon"], "1");
  // The last place has no one below it.
  EXPECT_EQ(rows(board(players[13], 1).data["rankUser"]),
            (decltype(rows({})){{players[12].id, 880, 13}, {players[13].id, 870, 14}}));
}

TEST_F(BoardTest, TiesGoToWhoReachedTheValueFirst) {
  const Player early = server.login(1);
  const Player late = server.login(2);
  // This earlier commit of 50 must not count in the tie: what matters is when each player reached
  // 500, and there the other one was first.
  commit(late, 50, 0);
  commit(early, 500, 0);
  commit(late, 500, 0);
  const auto reply = board(late, 1);
  EXPECT_EQ(rows(reply.data["rankTop"]), (decltype(rows({})){{early.id, 500, 1}, {late.id, 500, 2}}));
  // On the gold board the one that reached 40 stars first leads.
  server.giveGold(late, 40);
  // The order is the reverse of the score board's above, so a tie broken by login order would fail
  // one of the two checks.
  server.giveGold(early, 40);
  EXPECT_EQ(rows(board(early, 2).data["rankTop"]), (decltype(rows({})){{late.id, 40, 1}, {early.id, 40, 2}}));
}

TEST_F(BoardTest, PlayerWithoutARunIsShownBelowTheLastPlace) {
  std::vector<Player> ranked;
  for (int i = 0; i < 3; ++i) {
    ranked.push_back(server.login(10 + i));
    commit(ranked.back(), 30 - 10 * i, 0);
  }
  const Player fresh = server.login(99);
  const auto reply = board(fresh, 1);
  EXPECT_EQ(rows(reply.data["rankTop"]).size(), 3u);
  EXPECT_EQ(rows(reply.data["rankUser"]), (decltype(rows({})){{ranked[2].id, 10, 3}, {fresh.id, 0, 4}}));
}

TEST_F(BoardTest, GoldBoardRanksEveryoneByStarsOwned) {
  const Player rich = server.login(1);
  const Player poor = server.login(2);
  server.giveGold(rich, 3000);
  server.giveGold(poor, 2500);
  // The purchase costs 2000, which takes this player from first to second: the board follows the
  // gold held now, not the most ever held.
  ASSERT_EQ(server.call("/kwo/shop_buy", {{"shopItemId", 3}}, rich).code, 0);  // 1000 left
  const auto reply = board(poor, 2);
  EXPECT_EQ(rows(reply.data["rankTop"]), (decltype(rows({})){{poor.id, 2500, 1}, {rich.id, 1000, 2}}));
  // With only two players, the neighbourhood of either one is the entire board.
  EXPECT_EQ(rows(reply.data["rankUser"]), rows(reply.data["rankTop"]));
  // The types just outside 1 and 2 are refused, and so is a text "1" in place of the number.
  for (const json& type : {json(0), json(3), json("1"), json(nullptr)}) {
    EXPECT_EQ(server.call("/kwo/ranking", {{"type", type}}, poor).code, 201) << type;
  }
}

}  // namespace
