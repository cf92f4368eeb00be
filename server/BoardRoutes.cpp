#include "server/ApiError.h"
#include "server/Blocks.h"
#include "server/CommitLimits.h"
#include "server/FlightBudget.h"
#include "server/LimitRefusal.h"
#include "server/Payload.h"
#include "server/Route.h"
#include "server/RunCommit.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

namespace updraft::server {

namespace {

// The leaderboard shows both lists at once without scrolling: five places, the divider and the
// player between its two neighbours fill the board's row area.
constexpr int kTopCount = 5;
constexpr int kBoardNeighbours = 1;

// A player with no run yet has no place on the score board: it is shown just below the last
// place, with a score of 0, under the players who hold the last places.
std::vector<RankedAccount> aroundPlayer(StorageTransaction& tx, Board board, std::int64_t id, int neighbours) {
  auto entries = tx.around(board, id, neighbours, neighbours);
  if (!entries.empty()) return entries;
  const auto account = tx.account(id);
  entries = tx.bottom(board, neighbours);
  entries.push_back(RankedAccount{id, account->nickname, account->face, 0.0, tx.boardSize(board) + 1});
  return entries;
}

constexpr const char* kCommitRoute = "/kwo/game_over";

// Refuses a commit over the game's own limits before anything of it is applied; returns the
// account's flight budget after the commit, or nothing when the commit spends none. A commit
// over a pace only (more flight than the budget has grown yet, as for a run flown before the
// account's first login) is refused for now: sent again later, it passes, so a run flown while
// the server was out of reach is not lost.
std::optional<FlightBalance> judgeCommit(Call& call, const RouteContext& context, const CommitLimits& limits,
                                         double score, std::int64_t gold) {
  const auto refuse = [&](const std::string& limit) {
    refuseOverLimit(context.settings, kCommitRoute, call.accountId, limit);
  };
  const auto refuseNow = [&](const std::string& limit) {
    refuseForNow(context.settings, kCommitRoute, call.accountId, limit);
  };
  if (score == 0) {
    // A score of 0 credits an achievement's stars, each count only as often as achievements pay it.
    if (gold == 0) return std::nullopt;
    const int paying = limits.achievementsPaying(gold);
    if (paying == 0) refuse("no achievement pays " + std::to_string(gold) + " stars");
    if (call.tx.rewardsPaid(call.accountId, gold) >= paying) {
      refuse(std::to_string(gold) + " stars already paid as often as achievements pay them");
    }
    return std::nullopt;
  }
  if (gold > limits.goldCeiling(score)) {
    refuse(std::to_string(gold) + " stars beyond what a score of " + std::to_string(score) + " holds");
  }
  const FlightBudget budget(context.settings.limits.longestRunSeconds);
  const FlightBalance balance = call.tx.flightBalance(call.accountId);
  const double claimed = limits.flightSeconds(score, gold);
  auto left = budget.spend(balance, call.now, claimed);
  if (!left) {
    const std::string limit = "score " + std::to_string(score) + " and " + std::to_string(gold) + " stars need " +
                              std::to_string(claimed) + " s of flight, the budget holds " +
                              std::to_string(budget.available(balance, call.now)) + " s";
    // Flight no budget ever holds was never flown.
    if (claimed > context.settings.limits.longestRunSeconds) refuse(limit);
    refuseNow(limit);
  }
  return left;
}

// A verified run's commit: its flight taken from the budget as far as it holds (the run was
// flown within the wall time since its ticket, so it is never refused for want of budget).
FlightBalance spendVerifiedFlight(Call& call, const RouteContext& context, double flightSeconds) {
  const FlightBudget budget(context.settings.limits.longestRunSeconds);
  return budget.spendAtMost(call.tx.flightBalance(call.accountId), call.now, flightSeconds);
}

// What a commit's answer carries: the player's place on the score board and the player.
Route::Blocks commitAnswer(Call& call) {
  return [rank = aroundPlayer(call.tx, Board::Score, call.accountId, 1), user = userFacts(call.tx, call.accountId)] {
    return nlohmann::json{{"userRank", rankBlock(rank)}, {"user", userBlock(user)}};
  };
}

nlohmann::json commitBlocks(Call& call) { return commitAnswer(call)(); }

Route::Blocks gameOver(Call& call, const RouteContext& context, const CommitLimits& commitLimits) {
  const auto& limits = context.settings.limits;
  const double score = numberField(call.payload, "score", 0.0, limits.maxScore);
  const auto gold = integerField(call.payload, "gold", 0, limits.maxGoldPerCommit);
  if (call.tx.banned(call.accountId)) {
    refuseOverLimit(context.settings, kCommitRoute, call.accountId, "account banned", error::kAccountBanned);
  }
  // Commits too close together are refused for now, before a run's ticket is used up.
  if (!context.throttles.commits->tryTake(std::to_string(call.accountId), call.now))
    refuseForNow(context.settings, kCommitRoute, call.accountId, "commits too fast");
  // A run the server flew again needs no ceiling: it is what it is, and its flight is spent from
  // the budget, so unverified claims never add to it. Any other commit is held to the ceilings
  // and the budget, and its score reaches the board only where the operator lets it.
  const auto verifiedFlight = judgeRunCommit(call, context, score, gold);
  const auto budgetLeft = verifiedFlight ? spendVerifiedFlight(call, context, *verifiedFlight)
                                         : judgeCommit(call, context, commitLimits, score, gold);
  if (score == 0 && gold > 0) call.tx.recordRewardPaid(call.accountId, gold);
  if (budgetLeft) call.tx.setFlightBalance(call.accountId, *budgetLeft);
  call.tx.addGold(call.accountId, gold);
  if (verifiedFlight || context.settings.runs.rankUnverified)
    call.tx.raiseBestScore(call.accountId, score);
  else if (score > 0)
    call.tx.raiseUnverifiedBest(call.accountId, score);
  call.tx.recordCommit(call.accountId, CommitRecord{call.now, score, gold});
  return commitAnswer(call);
}

nlohmann::json ranking(Call& call) {
  const auto board = static_cast<Board>(integerField(call.payload, "type", 1, 2));
  return {
      {"rankTop", rankBlock(call.tx.top(board, kTopCount))},
      {"rankUser", rankBlock(aroundPlayer(call.tx, board, call.accountId, kBoardNeighbours))},
  };
}

}  // namespace

std::vector<Route> boardRoutes(const RouteContext& context) {
  auto commitLimits = std::make_shared<const CommitLimits>();
  Route commit{kCommitRoute};
  commit.answerLater = [context, commitLimits](Call& call) { return gameOver(call, context, *commitLimits); };
  commit.checkRun = [context](const nlohmann::json& payload, std::int64_t now) {
    return checkRunCommit(context, payload, now);
  };
  commit.checkFlies = [context](const nlohmann::json& payload) { return mayFlyRunCommit(context, payload); };
  commit.repeatAnswer = commitBlocks;
  return {commit, {"/kwo/ranking", true, true, ranking, true}};
}

}  // namespace updraft::server
